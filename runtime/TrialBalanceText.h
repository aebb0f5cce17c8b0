#pragma once
// The trial balance as text, what `volhost balances` prints: in the reader's language
// (ListingLanguage.h), amounts in the one format of text output.
#include <iosfwd>

#include "host/Export.h"
#include "ledger/TrialBalance.h"

namespace runtime {

// A title with the period, a heading of two lines (the five column pairs, then debit and
// credit), a line per account, the totals, and the count of accounts with whether the totals
// balance (only when every account is listed). A balance shows in the column of its side; the
// other is left blank.
VOLHOST_API void PrintTrialBalance(const ledger::TrialBalance& balance, std::ostream& out);

}  // namespace runtime
