#pragma once
// The transfer-line rules: each balance row gives a P&L line that empties the profit-and-loss
// account and a counter-line on its current-year profit account. Pure, so they test without a
// database.
#include <string>

#include "generation/Balances.h"
#include "generation/VoucherRows.h"

namespace volda28 {

struct LineOptions {
  // Ticked "按本期余额的相反方向结转": move each balance against its own sign; otherwise
  // against the account's normal balance direction.
  bool reverseBySign = false;
  std::string localCurrency;
  int priceDecimals = 0;
  int rateDecimals = 0;
};

// The P&L line of `row`, numbered `lineNumber`, for the voucher `type` and `number`.
WorkLine BuildProfitAndLossLine(const BalanceRow& row, const LineOptions& options, int lineNumber,
                                const std::string& type, const std::string& number);

// The counter-line of a P&L line: the same local amount in the other direction on the profit
// account, keeping currency, rate, quantity and auxiliary codes only where that account
// keeps them.
WorkLine BuildCounterLine(const WorkLine& profitAndLossLine, const BalanceRow& row,
                          const LineOptions& options);

// Whether a line carries nothing: no amount in its currency, none in local currency and no
// quantity. A balance below a cent gives two such lines, which post nothing.
bool CarriesNothing(const WorkLine& line);

}  // namespace volda28
