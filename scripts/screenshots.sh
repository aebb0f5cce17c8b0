#!/bin/sh
# Saves pictures of the carry-forward wizard on the demo company into docs/screenshots/ (or the
# folder given): page one with the account list, page two ready, page two blocked by a manual
# numbering voucher type and by an unposted voucher. Runs on Qt's offscreen platform.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/screenshots}
out=${1:-$root/docs/screenshots}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target volhost test_screenshots

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/volhost" init --db "$work/demo.sqlite" --demo

mkdir -p "$out"
QT_QPA_PLATFORM=offscreen VOLDA_SCREENSHOT_DB="$work/demo.sqlite" VOLDA_SCREENSHOT_DIR="$out" \
  "$build/bin/test_screenshots" --gtest_brief=1
