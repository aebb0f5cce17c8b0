#!/bin/sh
# Builds and runs every test: the default build, then the build with the address and
# undefined-behaviour sanitizers.
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages.sh
for preset in default sanitize; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
