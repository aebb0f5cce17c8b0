#pragma once
// What a carry-forward did: the vouchers it posted, or why it posted none.
#include <string>
#include <vector>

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

struct CarryForwardOutcome {
  enum class Kind {
    kPosted,
    kNothingToCarry,  // no balance to carry in the range
    kMonthNotSet,     // the transfer month names no period range (wizard only)
    kTooManyRows,     // more balance rows than one voucher holds
  };
  Kind kind = Kind::kNothingToCarry;
  std::string transferMonth;
  int balanceRows = 0;
  std::vector<PostedVoucher> vouchers;
};

}  // namespace volda28
