#!/bin/sh
# Checks that the sources are formatted, then builds and runs every test: the default build,
# then the build with the address and undefined-behaviour sanitizers, both against a
# PostgreSQL cluster of the tests' own (scripts/pg-cluster.sh), which is stopped at the end
# whatever happens; then makes the Debian package from the optimised build, checks it with
# lintian and runs the demo from it, unpacked; then each fuzz target for a short bounded time
# (FUZZ_SECONDS, 20 by default; 0 skips them).
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages.sh
scripts/check-format.sh
eval "$(scripts/pg-cluster.sh start)"
trap 'scripts/pg-cluster.sh stop' EXIT
trap 'exit 130' INT TERM
for preset in default sanitize; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
scripts/package.sh
if [ "${FUZZ_SECONDS:-20}" != 0 ]; then
  scripts/fuzz.sh
fi
