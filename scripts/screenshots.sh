#!/bin/sh
# Saves pictures of the windows on the demo company into docs/screenshots/ (or the folder
# given): the wizard's page one with the account list, page two ready and blocked by a manual
# numbering voucher type and by an unposted voucher, waiting for the ledger, the voucher window
# of the carry-forward voucher with its export dialog, the offer to show it, message boxes and
# the calendar; and that voucher's printed pages as docs/voucher-demo.pdf (A4) and
# docs/voucher-demo-paper.pdf (voucher paper), beside the folder given, with pictures of the
# first and last A4 pages and of the first voucher paper page. Runs on Qt's offscreen platform.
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
# shellcheck disable=SC2086
"$build/bin/volhost" voucher --db "$work/demo.sqlite" $voucher --paper voucher \
  --pdf "$out/../voucher-demo-paper.pdf" >/dev/null
echo "saved $(cd "$out/.." && pwd)/voucher-demo.pdf and voucher-demo-paper.pdf"

# The first and the last page of the A4 voucher, and the first of the voucher paper at its real
# size on a screen of 96 dots per inch (241 mm is 911 dots).
pages=$(pdfinfo "$out/../voucher-demo.pdf" | sed -n 's/^Pages: *//p')
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$out/../voucher-demo.pdf" "$out/voucher-pdf-first-page"
pdftoppm -png -r 80 -f "$pages" -l "$pages" -singlefile "$out/../voucher-demo.pdf" \
  "$out/voucher-pdf-last-page"
pdftoppm -png -r 96 -f 1 -l 1 -singlefile "$out/../voucher-demo-paper.pdf" \
  "$out/voucher-paper-first-page"
echo "saved the pages of the PDFs in $out"
