#!/bin/sh
# The month closed on the demo company with the volhost given: the carry-forward of December
# 2004 run unattended once (it makes the voucher, not posted yet), the new voucher posted
# (记账), a second run that finds nothing left to carry forward, and December closed (结账),
# which opens January 2005.
#   scripts/demo-cycle.sh VOLHOST LEDGER
set -eu
volhost=$1
ledger=$2
show() {
  echo "\$ volhost $*" | sed "s|$ledger|$(basename "$ledger")|g"
  "$volhost" "$@"
}
show init --db "$ledger" --demo --force
show run VOLDA28 --db "$ledger" --receive _Parent=CLI --receive _ParamValue1=20041231 --headless --once
show vouchers --db "$ledger" --unposted
show post --db "$ledger" --period 200412
show run VOLDA28 --db "$ledger" --receive _Parent=CLI --receive _ParamValue1=20041231 --headless
show vouchers --db "$ledger" --period 200412
show close --db "$ledger" --period 200412
show periods --db "$ledger"
