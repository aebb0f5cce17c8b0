#!/bin/sh
# Builds everything, creates the demo ledger and runs the carry-forward of December 2004
# unattended; the new voucher is printed on standard output.
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages.sh
cmake --preset default
cmake --build --preset default
BIN=build/default/bin
"$BIN/volhost" init --db demo.sqlite --demo --force
"$BIN/volhost" run VOLDA28 --db demo.sqlite --receive _Parent=CLI --receive _ParamValue1=20041231 --headless
