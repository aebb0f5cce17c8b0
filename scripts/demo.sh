#!/bin/sh
# Builds everything, creates the demo ledger demo.sqlite and closes December 2004 on it: the
# carry-forward run unattended (the new voucher is printed), its posting, and a second run
# that finds nothing to carry forward.
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages.sh
cmake --preset default
cmake --build --preset default
scripts/demo-cycle.sh build/default/bin/volhost "$PWD/demo.sqlite"
