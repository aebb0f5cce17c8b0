#include "generation/LineRules.h"

#include <cmath>

#include "data/Names.h"
#include "generation/UnitPrice.h"
#include "host/Helpers.h"

namespace volda28 {

namespace {

constexpr int kAmountDecimals = 2;

// Quantity of a line: none without quantity accounting, else the size of the quantity balance,
// unrounded, with the sign of the line's own amount as written (an amount of 0, also one
// rounded from a balance below half a cent, counts as positive).
double QuantityOf(const std::string& quantityFlag, double num, host::Decimal lineAmount) {
  if (!host::IsFlagSet(quantityFlag) || num == 0) return 0;  // never a negative zero
  return lineAmount.Sign() >= 0 ? std::fabs(num) : -std::fabs(num);
}

}  // namespace

WorkLine BuildProfitAndLossLine(const BalanceRow& row, const LineOptions& options, int lineNumber,
                                const std::string& type, const std::string& number) {
  WorkLine line;
  line.NDB001 = type;
  line.NDB002 = number;
  line.lineNumber = lineNumber;
  line.NDB003 = LineNumberText(lineNumber);
  line.NDB004 = data::kSummary;
  line.NDB005 = row.NFA001;
  if (options.reverseBySign) {
    line.NDB006 = row.AMOUNTBB.Sign() > 0 ? -1 : 1;
    line.NDB009 = host::FourOutFiveIn(row.AMOUNTYB.Abs(), kAmountDecimals);
    line.NDB010 = host::FourOutFiveIn(row.AMOUNTBB.Abs(), kAmountDecimals);
  } else {
    line.NDB006 = -row.ANBA008;
    line.NDB009 = host::FourOutFiveIn(row.AMOUNTYB * row.ANBA008, kAmountDecimals);
    line.NDB010 = host::FourOutFiveIn(row.AMOUNTBB * row.ANBA008, kAmountDecimals);
  }
  line.NDB007 = row.NFA004;
  // Local currency per unit of the row's currency, from the unrounded balances.
  line.NDB008 = row.AMOUNTYB.IsZero() ? host::Decimal(1)
                                      : host::Decimal::DivideRounded(row.AMOUNTBB, row.AMOUNTYB,
                                                                     options.rateDecimals);
  line.NDB011 = row.NFA006;
  line.NDB012 = row.NFA007;
  line.NDB013 = row.NFA008;
  line.NDB014 = QuantityOf(row.ANBA015, row.NUM, line.NDB009);
  line.NDB015 = host::ConfirmFloat(line.NDB014) == 0
                    ? 0
                    : UnitPrice(line.NDB009, line.NDB014, options.priceDecimals);
  line.NDB016 = row.NFA009;
  line.NDB027 = row.NFA005;
  line.NDB028 = std::to_string(lineNumber);
  return line;
}

WorkLine BuildCounterLine(const WorkLine& profitAndLossLine, const BalanceRow& row,
                          const LineOptions& options) {
  WorkLine line = profitAndLossLine;
  line.lineNumber = profitAndLossLine.lineNumber + 1;
  line.NDB003 = LineNumberText(line.lineNumber);
  line.NDB005 = row.BNBA001;
  line.NDB006 = profitAndLossLine.NDB006 * -1;
  if (!host::IsFlagSet(row.BNBA013)) {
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

bool CarriesNothing(const WorkLine& line) {
  return line.NDB009.IsZero() && line.NDB010.IsZero() && line.NDB014 == 0;
}

}  // namespace volda28
