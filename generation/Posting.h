#pragma once
// Writing one carry-forward voucher: the header with a new number, two working lines per
// balance row, the voucher lines read back merged, and the totals. Runs inside the caller's
// transaction; any error leaves it to the caller to roll back.
#include <optional>
#include <string>
#include <vector>

#include "generation/CarryForwardOutcome.h"
#include "generation/CarryForwardProgress.h"
#include "generation/CarryForwardRequest.h"
#include "host/DataSet.h"
#include "host/TurDECoder.h"

namespace volda28 {

// Posts the voucher of the balance rows from `first` up to `end` (at least one) of
// `balances`. When every line of it would carry nothing (balances below a cent), no voucher is
// made: the rows are added to `leftBelowACent` and the answer is empty. `workTableError` is
// what the working table's creation reported, empty when it was made. `progress`, when given,
// hears of every balance row written.
std::optional<PostedVoucher> PostVoucher(host::TurDECoder& decoder,
                                         const CarryForwardRequest& request,
                                         host::TDataSet& balances, int first, int end,
                                         const std::string& workTableError,
                                         std::vector<BalanceRow>& leftBelowACent,
                                         CarryForwardProgress* progress = nullptr);

}  // namespace volda28
