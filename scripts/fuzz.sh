#!/bin/sh
# Builds the libFuzzer targets of fuzz/ with clang and runs each on its seed corpus for a
# bounded time (FUZZ_SECONDS, 20 by default). New inputs go to a scratch folder, so the corpus in
# the repository stays as it is. Fails on the first finding; its input is kept in the build
# folder (fuzz-<target>-crash-...) and can be replayed with: build/fuzz/bin/<target> <file>
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-20}
targets="fuzz_tsql fuzz_forms fuzz_result_packet fuzz_plugin_text fuzz_dates"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVOLDA_FUZZ=ON >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --target $targets

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in $targets; do
  mkdir -p "$scratch/$target"
  log="$scratch/$target.log"
  if ! "$build/bin/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-$target-" "$scratch/$target" "$root/fuzz/corpus/$target" \
    >"$log" 2>&1; then
    cat "$log"
    echo "fuzz: $target found a failure" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz: $target ran $runs inputs in $seconds s, no failure"
done
