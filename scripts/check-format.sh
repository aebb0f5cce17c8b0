#!/bin/sh
# Checks that every C++ source of the tree is formatted as its .clang-format says; lists the
# files that are not. `clang-format -i FILE` formats one.
set -eu
cd "$(dirname "$0")/.."
unformatted=$(git ls-files '*.cpp' '*.h' | while read -r file; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || echo "$file"
done)
if [ -n "$unformatted" ]; then
  echo "format: not formatted as .clang-format says (clang-format -i FILE):" >&2
  echo "$unformatted" | sed 's/^/  /' >&2
  exit 1
fi
echo "format: every C++ source is formatted"
