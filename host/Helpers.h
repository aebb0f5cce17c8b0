#pragma once
// Numeric, text and date helpers of the host framework.
#include <string>

#include "host/Decimal.h"
#include "host/Export.h"
#include "host/Values.h"

namespace host {

template <class T>
T IIf(bool condition, T whenTrue, T whenFalse) {
  return condition ? whenTrue : whenFalse;
}
inline std::string IIf(bool condition, const char* whenTrue, const char* whenFalse) {
  return condition ? whenTrue : whenFalse;
}

// The one rounding of money: the decimal value of `value` (its shortest round-trip decimal
// text, so 1234.565 is 1234.565 and not 1234.5649999...) rounded to `decimals` places, a 5
// rounding away from zero. 1234.565 -> 1234.57, -2.5 -> -3 (0 decimals).
VOLHOST_API double FourOutFiveIn(double value, int decimals);

// The same rounding on an exact decimal.
VOLHOST_API Decimal FourOutFiveIn(Decimal value, int decimals);

// The same rounding on a decimal text, giving a decimal text ("-0" comes out as "0").
VOLHOST_API std::string RoundDecimalText(const std::string& decimalText, int decimals);

// A value made fit for a test against 0: binary noise below 1e-9 becomes exactly 0.
VOLHOST_API double ConfirmFloat(double value);

// The quotient; 0 for a zero divisor, without an error.
VOLHOST_API double DoDiv(double dividend, double divisor);

// `select` narrowed to the rows whose `expression` lies from `first` to `last`, both
// included. The two values travel as bound parameters after those already in `select`; the
// condition joins the SELECT's own WHERE with "and" (or starts one) and leaves the text open
// for a grouping clause to be appended directly.
VOLHOST_API SqlStatement GenStartEndSQL(const SqlStatement& select, const std::string& expression,
                                        const std::string& first, const std::string& last);

// Date arithmetic on "YYYYMMDD" texts. Mode 0: the date `days` days later. Mode 1: the first
// day of that date's month. Mode 2: the last day of that date's month. An invalid date text
// raises HostError.
VOLHOST_API std::string GetAfterNDays(const std::string& date, int days, int mode);

// True when `date` is a real calendar date written "YYYYMMDD".
VOLHOST_API bool IsCalendarDate(const std::string& date);

// Today's date on the local clock, "YYYYMMDD".
VOLHOST_API std::string TodayText();

// A whole number read from text, or `fallback` when the text is not one (leading and trailing
// blanks allowed, as the host's integer conversion does).
VOLHOST_API bool TryParseInt(const std::string& text, int& out);
VOLHOST_API int ParseIntOr(const std::string& text, int fallback);

// Flags count as set only when they are exactly "T".
inline bool IsFlagSet(const std::string& flag) { return flag == "T"; }

}  // namespace host
