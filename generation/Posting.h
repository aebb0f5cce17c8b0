#pragma once
// Writing one carry-forward voucher: the header with a new number, two working lines per
// balance row, the voucher lines read back merged, and the totals. Runs inside the caller's
// transaction; any error leaves it to the caller to roll back.
#include <string>

#include "generation/LineRules.h"
#include "host/DataSet.h"

namespace volda28 {

class TfrmVOLda28;

struct PostedVoucher {
  std::string type;
  std::string number;
  std::string date;
  double total = 0;  // sum of the P&L lines' local amounts
};

// Posts the voucher of `balances` (at least one row) with the voucher type, date and
// direction option that the form's page two holds.
PostedVoucher PostVoucher(TfrmVOLda28& form, host::TDataSet& balances);

// The balance query's current row.
BalanceRow ReadBalanceRow(const host::TDataSet& balances);

}  // namespace volda28
