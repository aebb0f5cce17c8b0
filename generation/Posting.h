#pragma once
// Writing one carry-forward voucher: the header with a new number, two working lines per
// balance row, the voucher lines read back merged, and the totals. Runs inside the caller's
// transaction; any error leaves it to the caller to roll back.
#include <optional>
#include <string>
#include <vector>

#include "generation/BalanceFeed.h"
#include "generation/CarryForwardOutcome.h"
#include "generation/CarryForwardProgress.h"
#include "generation/CarryForwardRequest.h"
#include "host/DataSet.h"
#include "host/TurDECoder.h"

namespace volda28 {

// Posts the voucher of the balance rows from `first` (which `balances` has) up to the
// voucher's 499th or the query's last, each written as it is read. When every line of it
// would carry nothing (balances below a cent), no voucher is made: the rows are added to
// `leftBelowACent` and the answer is empty. `workTableError` is what the working table's
// creation reported, empty when it was made. `progress`, when given, hears of every balance
// row written.
std::optional<PostedVoucher> PostVoucher(host::TurDECoder& decoder,
                                         const CarryForwardRequest& request, BalanceFeed& balances,
                                         int first, const std::string& workTableError,
                                         std::vector<BalanceRow>& leftBelowACent,
                                         CarryForwardProgress* progress = nullptr);

}  // namespace volda28
