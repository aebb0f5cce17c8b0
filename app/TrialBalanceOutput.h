#pragma once
// `volhost balances` output for programs: one JSON object (the table for people is
// runtime::PrintTrialBalance).
#include <iosfwd>

#include "ledger/TrialBalance.h"

namespace volhost {

// {"period", "accountPrefix", "accounts": [{"code", "name", "direction", "yearOpening",
// "opening", "period", "yearToDate", "closing"}, …], "totals": {…}, "balanced"}: each column
// pair as {"debit", "credit"}, amounts as exact decimal texts; "direction" is the chart's 1,
// -1, or 0 for none. "balanced" only when every account is listed.
void PrintTrialBalanceJson(const ledger::TrialBalance& balance, std::ostream& out);

}  // namespace volhost
