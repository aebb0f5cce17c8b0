#!/bin/sh
# Builds and runs every test: the default build, then the build with the address and
# undefined-behaviour sanitizers; then makes the Debian package from the optimised build,
# checks it with lintian and runs the demo from it, unpacked; then each fuzz target for a
# short bounded time (FUZZ_SECONDS, 20 by default; 0 skips them).
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages.sh
for preset in default sanitize; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
scripts/package.sh
if [ "${FUZZ_SECONDS:-20}" != 0 ]; then
  scripts/fuzz.sh
fi
