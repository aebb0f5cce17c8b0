#include "generation/LineRules.h"

#include <cmath>
#include <cstdio>

#include "data/Names.h"
#include "host/Helpers.h"

namespace volda28 {

namespace {

constexpr int kAmountDecimals = 2;

// Quantity of a line: none without quantity accounting, else the size of the quantity balance
// with the sign of the line's own amount.
double QuantityOf(const std::string& quantityFlag, double num, double lineAmount) {
  if (!host::IsFlagSet(quantityFlag)) return 0;
  return lineAmount >= 0 ? std::fabs(num) : -std::fabs(num);
}

}  // namespace

std::string LineNumberText(int lineNumber) {
  char text[16];
  std::snprintf(text, sizeof text, "%.3d", lineNumber);
  return text;
}

WorkLine BuildProfitAndLossLine(const BalanceRow& row, const LineOptions& options, int lineNumber,
                                const std::string& type, const std::string& number) {
  const double local = host::ConfirmFloat(row.AMOUNTBB);
  const double foreign = host::ConfirmFloat(row.AMOUNTYB);

  WorkLine line;
  line.NDB001 = type;
  line.NDB002 = number;
  line.lineNumber = lineNumber;
  line.NDB004 = data::kSummary;
  line.NDB005 = row.NFA001;
  if (options.reverseBySign) {
    line.NDB006 = local > 0 ? -1 : 1;
    line.NDB009 = host::FourOutFiveIn(std::fabs(row.AMOUNTYB), kAmountDecimals);
    line.NDB010 = host::FourOutFiveIn(std::fabs(row.AMOUNTBB), kAmountDecimals);
  } else {
    line.NDB006 = -row.ANBA008;
    line.NDB009 = host::FourOutFiveIn(row.ANBA008 * row.AMOUNTYB, kAmountDecimals);
    line.NDB010 = host::FourOutFiveIn(row.ANBA008 * row.AMOUNTBB, kAmountDecimals);
  }
  line.NDB007 = row.NFA004;
  // Local currency per unit of the row's currency, from the unrounded balances.
  line.NDB008 = foreign == 0 ? 1.0
                             : host::FourOutFiveIn(host::DoDiv(row.AMOUNTBB, row.AMOUNTYB),
                                                   options.rateDecimals);
  line.NDB011 = row.NFA006;
  line.NDB012 = row.NFA007;
  line.NDB013 = row.NFA008;
  line.NDB014 = QuantityOf(row.ANBA015, row.NUM, line.NDB009);
  const double quantity = host::ConfirmFloat(line.NDB014);
  line.NDB015 = quantity == 0 ? 0.0
                              : host::FourOutFiveIn(host::DoDiv(line.NDB009, line.NDB014),
                                                    options.priceDecimals);
  line.NDB016 = row.NFA009;
  line.NDB027 = row.NFA005;
  line.NDB028 = std::to_string(lineNumber);
  return line;
}

WorkLine BuildCounterLine(const WorkLine& profitAndLossLine, const BalanceRow& row,
                          const LineOptions& options) {
  WorkLine line = profitAndLossLine;
  line.lineNumber = profitAndLossLine.lineNumber + 1;
  line.NDB005 = row.BNBA001;
  line.NDB006 = profitAndLossLine.NDB006 * -1;
  const bool keepsCurrency = host::IsFlagSet(row.BNBA013);
  if (!keepsCurrency) {
    line.NDB007 = options.localCurrency;
    line.NDB008 = 1;
    line.NDB009 = profitAndLossLine.NDB010;
  }
  if (!host::IsFlagSet(row.BNBA012)) line.NDB011.clear();
  if (!host::IsFlagSet(row.BNBA017)) line.NDB012.clear();
  if (!host::IsFlagSet(row.BNBA019)) line.NDB013.clear();
  // Read after NDB009 has taken the counter-line's own amount.
  line.NDB014 = QuantityOf(row.BNBA015, row.NUM, line.NDB009);
  if (!host::IsFlagSet(row.BNBA023)) line.NDB016.clear();
  if (!host::IsFlagSet(row.BNBA018)) line.NDB027.clear();
  line.NDB028 = data::kWorkLineCounter;
  return line;
}

host::ParamRow ToParamRow(const WorkLine& line) {
  return {line.NDB001, line.NDB002, LineNumberText(line.lineNumber),
          line.NDB004, line.NDB005, line.NDB006,
          line.NDB007, line.NDB008, line.NDB009,
          line.NDB010, line.NDB011, line.NDB012,
          line.NDB013, line.NDB014, line.NDB015,
          line.NDB016, line.NDB017, line.NDB018,
          line.NDB019, line.NDB020, line.NDB021,
          line.NDB022, line.NDB027, line.NDB028};
}

}  // namespace volda28
