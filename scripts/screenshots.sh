#!/bin/sh
# Saves pictures of the windows on the demo company into docs/screenshots/ (or the folder
# given): the wizard's page one with the account list, page two ready and blocked by a manual
# numbering voucher type and by an unposted voucher, the voucher window of the carry-forward
# voucher, a message box, an error box and the calendar; and that voucher's printed page as
# docs/voucher-demo.pdf (beside the folder given). Runs on Qt's offscreen platform.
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

# The pictures' run left the carry-forward voucher as the ledger's one unposted voucher.
voucher=$(sqlite3 -separator ' ' "$work/demo.sqlite" \
  "select NDA001, NDA002 from KJSNDA where NDA011 <> 'T' order by NDA002 desc limit 1")
# shellcheck disable=SC2086
"$build/bin/volhost" voucher --db "$work/demo.sqlite" $voucher --pdf "$out/../voucher-demo.pdf" >/dev/null
echo "saved $(cd "$out/.." && pwd)/voucher-demo.pdf"
