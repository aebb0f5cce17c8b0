#pragma once
// The transfer-line rules: each balance row gives a P&L line that empties the profit-and-loss
// account and a counter-line on its current-year profit account. Pure, so they test without a
// database.
#include <string>

#include "host/Values.h"

namespace volda28 {

// One row of the year-to-date balance query, the columns named as the query names them.
struct BalanceRow {
  double AMOUNTBB = 0;  // local-currency balance, debit positive
  double AMOUNTYB = 0;  // balance in the row's currency
  double NUM = 0;       // quantity balance
  std::string NFA001;   // P&L account
  std::string NFA004;   // currency
  std::string NFA005;   // employee
  std::string NFA006;   // department
  std::string NFA007;   // customer
  std::string NFA008;   // supplier
  std::string NFA009;   // project
  int ANBA008 = 0;      // normal balance direction of the P&L account
  std::string ANBA015;  // quantity flag of the P&L account
  // The profit account (all empty when NBA031 names no account).
  std::string BNBA001;
  std::string BNBA012;  // department flag
  std::string BNBA013;  // foreign-currency flag
  std::string BNBA015;  // quantity flag
  std::string BNBA017;  // customer flag
  std::string BNBA018;  // employee flag
  std::string BNBA019;  // supplier flag
  std::string BNBA023;  // project item
};

struct LineOptions {
  // Ticked "按本期余额的相反方向结转": move each balance against its own sign; otherwise
  // against the account's normal balance direction.
  bool reverseBySign = false;
  std::string localCurrency;
  int priceDecimals = 0;
  int rateDecimals = 0;
};

// The values of one working line, in the column order of the working table.
struct WorkLine {
  std::string NDB001;  // voucher type
  std::string NDB002;  // voucher number
  int lineNumber = 0;  // NDB003, written "%.3d"
  std::string NDB004;  // summary
  std::string NDB005;  // account
  int NDB006 = 0;      // direction: 1 debit, -1 credit
  std::string NDB007;  // currency
  double NDB008 = 1;   // exchange rate
  double NDB009 = 0;   // amount in the line's currency
  double NDB010 = 0;   // amount in local currency
  std::string NDB011;  // department
  std::string NDB012;  // customer
  std::string NDB013;  // supplier
  double NDB014 = 0;   // quantity
  double NDB015 = 0;   // unit price
  std::string NDB016;  // project
  std::string NDB017, NDB018;
  std::string NDB019 = "F";
  std::string NDB020 = "R";
  std::string NDB021, NDB022;
  std::string NDB027;  // employee
  std::string NDB028;  // origin: the P&L line's own number, "2" on every counter-line
};

// The P&L line of `row`, numbered `lineNumber`, for the voucher `type` and `number`.
WorkLine BuildProfitAndLossLine(const BalanceRow& row, const LineOptions& options, int lineNumber,
                                const std::string& type, const std::string& number);

// The counter-line of a P&L line: the same local amount in the other direction on the profit
// account, keeping currency, rate, quantity and auxiliary codes only where that account
// keeps them.
WorkLine BuildCounterLine(const WorkLine& profitAndLossLine, const BalanceRow& row,
                          const LineOptions& options);

// The parameter row of the working-line insert (24 values).
host::ParamRow ToParamRow(const WorkLine& line);

// A line number as the line-number columns hold it: "%.3d".
std::string LineNumberText(int lineNumber);

}  // namespace volda28
