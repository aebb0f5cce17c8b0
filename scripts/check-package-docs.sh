#!/bin/sh
# Checks that the docs of the unpacked package name only what the package ships:
#   scripts/check-package-docs.sh UNPACKED-FOLDER
# In the README, the docs and the manual page, every link, every docs/… or *.md file and every
# path of the package in the system (/usr/…volhost…) must be in the package, and nothing may send the reader to the repository's own
# folders (scripts/, build/, tests/, bench/, fuzz/), which a user of the package does not have.
set -eu
root=$1
doc=usr/share/doc/volhost
page=usr/share/man/man1/volhost.1.gz
[ -d "$root/$doc" ] || { echo "package docs: no $doc" >&2; exit 1; }
[ -f "$root/$page" ] || { echo "package docs: no $page" >&2; exit 1; }

texts=$(mktemp -d)
trap 'rm -rf "$texts"' EXIT
# Each doc as text, named by its place in the package; the manual page as man shows it.
find "$root/$doc" -type f ! -name '*.gz' ! -name copyright ! -name '*.png' ! -name '*.svg' |
  while read -r file; do
    name=${file#"$root"/}
    mkdir -p "$texts/$(dirname "$name")"
    cp "$file" "$texts/$name"
  done
mkdir -p "$texts/$(dirname "$page")"
MANWIDTH=1000 LC_ALL=C.UTF-8 man -l "$root/$page" 2>/dev/null | col -b >"$texts/$page"

missing=0
# Reports one thing a doc names that the package lacks.
lacks() {
  echo "package docs: $1 names $2, which the package does not ship" >&2
  missing=1
}

for text in $(cd "$texts" && find . -type f | sed 's|^\./||'); do
  folder=$(dirname "$text")
  [ "$text" = "$page" ] && folder=$doc
  # Markdown links and pictures, relative to the doc.
  for target in $(grep -o '](\([^)]*\))' "$texts/$text" | sed 's/^](\(.*\))$/\1/; s/#.*//'); do
    case $target in http:* | https:* | mailto:* | '') continue ;; esac
    [ -e "$root/$folder/$target" ] || lacks "$text" "$target"
  done
  # docs/… paths, as the README and the manual page give them, relative to the doc folder.
  for target in $(grep -oE '(^|[^A-Za-z0-9_./-])docs/[A-Za-z0-9_./-]*[A-Za-z0-9_]' "$texts/$text" |
    sed 's|^[^d]*docs/|docs/|' | sort -u); do
    [ -e "$root/$doc/$target" ] || lacks "$text" "$target"
  done
  # Any *.md named by itself: it must be one of the docs.
  for target in $(grep -oE '[A-Za-z0-9_-]+\.md' "$texts/$text" | sort -u); do
    [ -n "$(find "$root/$doc" -name "$target")" ] || lacks "$text" "$target"
  done
  # The package's own places in the system (other packages' files may be named); a placeholder
  # such as <multiarch> ends the path.
  for target in $(grep -oE '/usr/[A-Za-z0-9_./-]*volhost[A-Za-z0-9_./-]*' "$texts/$text" | sort -u); do
    [ -e "$root$target" ] || lacks "$text" "$target"
  done
  # The repository's folders.
  if grep -nE '(^|[^A-Za-z0-9_./-])(scripts|build|tests|bench|fuzz)/' "$texts/$text" >"$texts/.hits"; then
    sed "s|^|package docs: $text speaks of the repository: |" "$texts/.hits" >&2
    missing=1
  fi
done
[ "$missing" = 0 ] || exit 1
echo "package docs: every file they name is in the package"
