#pragma once
// Amounts as a voucher shows them: figures with fixed decimals, and the Chinese capital
// numerals (人民币大写) of the totals row. Both work on the decimal text of the value, so
// nothing is lost to binary fractions.
#include <string>

#include "host/Export.h"

namespace runtime {

// `decimalText` rounded half away from zero to `decimals` places and written with exactly
// that many, "," between groups of three digits when `grouped`: "5372898.655" -> "5,372,898.66".
// Never "-0.00". Raises HostError for a text that is not a decimal number.
VOLHOST_API std::string AmountFigures(const std::string& decimalText, int decimals,
                                      bool grouped = true);

// The amount in capital numerals, rounded to the fen as AmountFigures does: "1409.05" ->
// "壹仟肆佰零玖元零伍分", "15.8" -> "壹拾伍元捌角整", "0" -> "零元整", "-100" -> "负壹佰元整".
// Raises HostError for a text that is not a decimal number or whose whole part has more than
// 18 digits.
VOLHOST_API std::string CapitalAmount(const std::string& decimalText);

}  // namespace runtime
