/*
 * Turns a bound value into what a column of a given type would hold, or throws when the column
 * cannot take it. ConformToColumn deals with an exact decimal first, so that the helpers for text,
 * decimal, integer and float columns never see one, and then picks the helper by the column's
 * kind. Where a number is rounded or truncated, its range is checked on the result. FitsAsItIs
 * tells beforehand whether that work can be skipped, so its cases must agree with what the helpers
 * give back unchanged.
 */
#include "sql/WriteRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "host/Errors.h"
#include "host/Helpers.h"

namespace sqldb {

namespace {

using Kind = ColumnType::Kind;

// 10^0 to 10^18, all that an int64 holds.
constexpr auto kPowersOfTen = [] {
  // The braces set only the first element and the loop derives the rest. This runs at compile
  // time, so a twentieth element would stop the build: 10^19 overflows an int64.
  std::array<std::int64_t, 19> powers{1};
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// SQL Server ignores leading and trailing blanks when it reads a number from a text.
std::string TrimBlanks(const std::string& text) {
  // A text of blanks alone becomes empty, which callers treat differently: 0 for an integer or
  // float column, an error for a decimal one.
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// [+-]digits[.digits] or [+-].digits: what SQL Server reads as a numeric (no exponent).
bool IsPlainDecimal(const std::string& text) {
  // One digit on either side of the point is enough: "5." and ".5" pass. "." and "+" have no
  // digit, and "1e3" leaves the scan short of the end.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  return digits > 0 && i == text.size();
}

// to_chars without a format writes the shortest text that reads back as the same double. It adds
// no terminating zero, so the end is taken from result.ptr.
std::string ShortestText(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

double ParseDouble(const std::string& text) {
  // from_chars does not take a leading '+'.
  std::size_t skip = !text.empty() && text[0] == '+' ? 1 : 0;
  // Stays 0 when nothing can be parsed, so the text must have passed IsPlainDecimal before.
  double out = 0;
  std::from_chars(text.data() + skip, text.data() + text.size(), out);
  return out;
}

// Counts the digits before the point without leading zeros: "-0012.50" gives 2, "0.75" and ".5"
// give 0. The text must hold more than signs, or substr throws.
std::size_t IntegerDigits(const std::string& decimalText) {
  std::size_t i = decimalText.find_first_not_of("+-");
  std::size_t point = decimalText.find('.');
  std::string whole =
      decimalText.substr(i, point == std::string::npos ? std::string::npos : point - i);
  std::size_t firstNonZero = whole.find_first_not_of('0');
  return firstNonZero == std::string::npos ? 0 : whole.size() - firstNonZero;
}

host::ParamValue ToText(const host::ParamValue& value, const ColumnType& type,
                        const std::string& name) {
  std::string text;
  if (auto s = std::get_if<std::string>(&value))
    text = *s;
  else if (auto i = std::get_if<int>(&value))
    text = std::to_string(*i);
  else
    text = ShortestText(std::get<double>(value));
  // A length of 0 or less means no limit. For a length of 5, "abcde" followed by two blanks is cut
  // to "abcde", while "abcdef" is refused.
  if (type.length > 0 && text.size() > static_cast<std::size_t>(type.length)) {
    // Only blanks may be cut off silently, as SQL Server pads and trims them.
    if (text.find_first_not_of(' ', type.length) != std::string::npos)
      throw host::TruncationError(name + " holds " + std::to_string(type.length) +
                                  " bytes, the value has " + std::to_string(text.size()));
    text.resize(type.length);
  }
  return text;
}

host::ParamValue ToDecimal(const host::ParamValue& value, const ColumnType& type,
                           const std::string& name) {
  const int wholeDigits = type.precision - type.scale;
  auto overflow = [&] {
    return host::NumericOverflowError(name + " is NUMERIC(" + std::to_string(type.precision) + "," +
                                      std::to_string(type.scale) + ")");
  };
  // A whole number needs no rounding. For NUMERIC(5,2) three digits are left before the point: 999
  // passes and 1000 overflows.
  if (auto i = std::get_if<int>(&value)) {
    if (IntegerDigits(std::to_string(*i)) > static_cast<std::size_t>(std::max(wholeDigits, 0)))
      throw overflow();
    return *i;
  }
  if (auto d = std::get_if<double>(&value)) {
    if (!std::isfinite(*d)) throw host::DbError("Not a finite number for " + name, "22003");
    // Rounding comes before the check: for NUMERIC(5,2), 999.996 becomes 1000 and must be refused,
    // although it was below the limit as given.
    double rounded = host::FourOutFiveIn(*d, type.scale);
    if (std::fabs(rounded) >= std::pow(10.0, wholeDigits)) throw overflow();
    return rounded;
  }
  // The text is rounded digit by digit as text and turned into a double only at the end, so binary
  // error cannot tip a half the wrong way.
  std::string text = TrimBlanks(std::get<std::string>(value));
  if (!IsPlainDecimal(text))
    throw host::DbError("Error converting data type varchar to numeric: " + name, "22018");
  std::string rounded = host::RoundDecimalText(text, type.scale);
  if (IntegerDigits(rounded) > static_cast<std::size_t>(std::max(wholeDigits, 0))) throw overflow();
  return ParseDouble(rounded);
}

host::ParamValue ExactToDecimal(const host::Decimal& value, const ColumnType& type,
                                const std::string& name) {
  const host::Decimal rounded = value.Round(type.scale);
  // Too large when the whole part has more digits than the column leaves it: |value| of
  // 10^wholeDigits or more. A decimal of four places stays below 10^15, which fits any wider
  // column.
  const int wholeDigits = std::max(type.precision - type.scale, 0);
  // Below 15 whole digits the index stays within the table, at most 14 + 4 = 18. For NUMERIC(5,2)
  // the limit is 10^7 units, which is 1000.0000.
  if (wholeDigits < 15) {
    const std::int64_t limit = kPowersOfTen[wholeDigits + host::Decimal::kScale];
    const std::int64_t units = rounded.units();
    if (units >= limit || units <= -limit)
      throw host::NumericOverflowError(name + " is NUMERIC(" + std::to_string(type.precision) +
                                       "," + std::to_string(type.scale) + ")");
  }
  return rounded.ToDouble();
}

host::ParamValue ToInteger(const host::ParamValue& value, const ColumnType& type,
                           const std::string& name) {
  // As a double the wide limit is exactly 2^63. Both limits are one past the largest value but
  // exactly the size of the smallest, hence >= above and < below.
  const double limit = type.wide ? 9223372036854775807.0 : 2147483648.0;
  auto overflow = [&] { return host::NumericOverflowError(name + " is an integer column"); };
  if (std::holds_alternative<int>(value)) return value;
  if (auto d = std::get_if<double>(&value)) {
    // SQL Server converts a float to an integer by cutting off the fraction.
    if (!std::isfinite(*d)) throw host::DbError("Not a finite number for " + name, "22003");
    double whole = std::trunc(*d);
    if (whole >= limit || whole < -limit) throw overflow();
    // A whole number goes back as an int where it fits and as a double otherwise.
    if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
      return static_cast<int>(whole);
    return whole;
  }
  std::string text = TrimBlanks(std::get<std::string>(value));
  if (text.empty()) return 0;  // SQL Server reads '' as 0 for an integer
  std::size_t skip = text[0] == '+' ? 1 : 0;
  long long parsed = 0;
  auto result = std::from_chars(text.data() + skip, text.data() + text.size(), parsed);
  if (result.ec == std::errc::result_out_of_range) throw overflow();
  // The whole text must be used up, so "12.5" is refused. The last test catches "+-5", which would
  // read as -5 once the plus is skipped.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
      (skip && text.size() > 1 && text[1] == '-'))
    throw host::DbError(
        "Conversion failed when converting the varchar value to data type int: " + name, "22018");
  // The parse covers the full long long range, so a narrower column needs its own check:
  // 2147483648 parses but is refused.
  if (static_cast<double>(parsed) >= limit || static_cast<double>(parsed) < -limit)
    throw overflow();
  if (parsed >= std::numeric_limits<int>::min() && parsed <= std::numeric_limits<int>::max())
    return static_cast<int>(parsed);
  return static_cast<double>(parsed);
}

host::ParamValue ToFloat(const host::ParamValue& value, const std::string& name) {
  if (auto d = std::get_if<double>(&value)) {
    if (!std::isfinite(*d)) throw host::DbError("Not a finite number for " + name, "22003");
    return value;
  }
  if (std::holds_alternative<int>(value)) return value;
  std::string text = TrimBlanks(std::get<std::string>(value));
  if (text.empty()) return 0.0;  // SQL Server reads '' as 0 for a float
  std::size_t skip = text[0] == '+' ? 1 : 0;
  double parsed = 0;
  auto result = std::from_chars(text.data() + skip, text.data() + text.size(), parsed);
  // from_chars also accepts "inf" and "nan", so a complete parse still has to be checked for a
  // finite result.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(parsed))
    throw host::DbError("Error converting data type varchar to float: " + name, "22018");
  return parsed;
}

}  // namespace

bool FitsAsItIs(host::ParamRef value, const ColumnType& type) {
  switch (type.kind) {
    case Kind::Text:
      if (const auto* text = value.get_if<std::string>())
        return type.length <= 0 || text->size() <= static_cast<std::size_t>(type.length);
      return false;
    case Kind::Integer:
      return value.get_if<int>() != nullptr;
    case Kind::Float:
      if (const auto* real = value.get_if<double>()) return std::isfinite(*real);
      return value.get_if<int>() != nullptr;
    // Even a number that looks right may need rounding or overflow, so a decimal column takes the
    // full path.
    case Kind::Decimal:
      return false;
    case Kind::Other:
      return value.get_if<host::Decimal>() == nullptr;
  }
  return false;
}

host::ParamValue ConformToColumn(const host::ParamValue& value, const ColumnType& type,
                                 const std::string& columnName) {
  if (const auto* exact = std::get_if<host::Decimal>(&value)) {
    // An exact decimal is rounded to a NUMERIC column's places exactly; other columns take
    // its text or the number it stands for.
    if (type.kind == Kind::Decimal) return ExactToDecimal(*exact, type, columnName);
    if (type.kind == Kind::Text) return ToText(exact->ToString(), type, columnName);
    // The double of four places is finite: a float column takes it as it is.
    if (type.kind == Kind::Float || type.kind == Kind::Other) return exact->ToDouble();
    // Only an integer column is left here. The value is now a double, so the call cannot recurse
    // again, and 12.75 is stored as 12.
    return ConformToColumn(exact->ToDouble(), type, columnName);
  }
  switch (type.kind) {
    case Kind::Text:
      return ToText(value, type, columnName);
    case Kind::Decimal:
      return ToDecimal(value, type, columnName);
    case Kind::Integer:
      return ToInteger(value, type, columnName);
    case Kind::Float:
      return ToFloat(value, columnName);
    case Kind::Other:
      break;
  }
  return value;
}

}  // namespace sqldb
