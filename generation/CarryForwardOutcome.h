#pragma once
// What a carry-forward did: the vouchers it posted, or why it posted none.
#include <string>
#include <vector>

#include "generation/Balances.h"
#include "host/Decimal.h"

namespace volda28 {

struct PostedVoucher {
  std::string type;      // NUA001
  std::string typeName;  // NUA002
  std::string number;
  std::string date;
  host::Decimal debitTotal;  // the sum of the debit lines' local amounts
  host::Decimal creditTotal;
  int lineCount = 0;  // voucher lines written
};

// A carry-forward account whose profit account (NBA031) the chart of accounts does not hold.
struct MissingProfitAccount {
  std::string account;        // NBA001 of the P&L account
  std::string profitAccount;  // its NBA031, as the ledger holds it (may be empty)
};

struct CarryForwardOutcome {
  enum class Kind {
    kPosted,
    kNothingToCarry,  // no balance to carry in the range
    kMonthNotSet,     // the transfer month names no period range (wizard only)
    // Balance rows would go to profit accounts that do not exist (wizard only: an unattended
    // run raises RefusedError); nothing was written.
    kProfitAccountMissing,
  };
  Kind kind = Kind::kNothingToCarry;
  std::string transferMonth;
  int balanceRows = 0;
  // In the order posted; their numbers follow one another in the voucher type's series.
  std::vector<PostedVoucher> vouchers;
  // kProfitAccountMissing: each such account with a balance to carry, in account order.
  std::vector<MissingProfitAccount> missingProfitAccounts;
  // Balance rows below a cent whose lines would all carry zero amounts and quantities: no
  // voucher was made of them, and they stay in the balances for someone to clear by hand.
  std::vector<BalanceRow> leftBelowACent;
};

}  // namespace volda28
