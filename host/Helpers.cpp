/*
 * Rounds decimal values, narrows a SELECT to a key range, and checks and shifts eight-digit dates,
 * largely by working on text. A double is rounded by writing its shortest decimal text, rounding
 * the digits there and reading the result back, so binary error does not decide a 5. Date
 * arithmetic validates the text, moves to a day count and formats the result again. Bad decimal or
 * date text raises HostError, while TryParseInt reports failure through its return value.
 */
#include "host/Helpers.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "host/Errors.h"

namespace host {

namespace {

// The shortest text that reads back as `value`, in fixed notation (no exponent).
std::string ShortestFixed(double value) {
  // Fixed notation can need over 300 characters, as for 1e308 or 1e-308; 400 hold any finite
  // double.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string RoundDecimalText(const std::string& decimalText, int decimals) {
  if (decimals < 0) decimals = 0;
  std::size_t pos = 0;
  bool negative = false;
  if (pos < decimalText.size() && (decimalText[pos] == '-' || decimalText[pos] == '+')) {
    negative = decimalText[pos] == '-';
    ++pos;
  }
  std::string whole, fraction;
  while (pos < decimalText.size() && IsDigit(decimalText[pos])) whole += decimalText[pos++];
  if (pos < decimalText.size() && decimalText[pos] == '.') {
    ++pos;
    while (pos < decimalText.size() && IsDigit(decimalText[pos])) fraction += decimalText[pos++];
  }
  // Anything left over, such as an exponent or a blank, is refused, as is text without a digit;
  // ".5" and "5." pass.
  if (pos != decimalText.size() || (whole.empty() && fraction.empty()))
    throw HostError("Not a decimal number: '" + decimalText + "'");
  if (whole.empty()) whole = "0";

  // Digits kept, then a 5 or more in the first dropped digit rounds the magnitude up.
  std::string digits = whole + fraction.substr(0, std::min<std::size_t>(fraction.size(), decimals));
  // Taken before the carry, because a carry out of the top digit lengthens the whole part and not
  // the fraction: "9.995" at 2 places gives the digits 999, then 1000, split as 10 and 00, and
  // comes out as "10".
  std::size_t keptFraction = digits.size() - whole.size();
  bool roundUp = fraction.size() > static_cast<std::size_t>(decimals) && fraction[decimals] >= '5';
  if (roundUp) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0)
      ++digits[i];
    else
      digits.insert(digits.begin(), '1');
  }
  std::string intPart = digits.substr(0, digits.size() - keptFraction);
  std::string fracPart = digits.substr(digits.size() - keptFraction);
  while (!fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();
  std::size_t firstNonZero = intPart.find_first_not_of('0');
  intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
  std::string out = intPart;
  if (!fracPart.empty()) out += "." + fracPart;
  if (negative && out != "0") out.insert(out.begin(), '-');
  return out;
}

Decimal FourOutFiveIn(Decimal value, int decimals) { return value.Round(decimals); }

double FourOutFiveIn(double value, int decimals) {
  // Infinity and NaN have no decimal text, and RoundDecimalText would raise on them.
  if (!std::isfinite(value)) return value;
  std::string rounded = RoundDecimalText(ShortestFixed(value), decimals);
  double out = 0;
  std::from_chars(rounded.data(), rounded.data() + rounded.size(), out);
  return out;
}

double ConfirmFloat(double value) { return std::fabs(value) < 1e-9 ? 0.0 : value; }

double DoDiv(double dividend, double divisor) { return divisor == 0 ? 0.0 : dividend / divisor; }

SqlStatement GenStartEndSQL(const SqlStatement& select, const std::string& expression,
                            const std::string& first, const std::string& last) {
  // Is there a WHERE at the top level of the text (outside quotes and parentheses)?
  const std::string& text = select.text;
  bool hasWhere = false;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Skips a quoted literal; a doubled quote stays inside it, so the word in 'it''s where' is not
    // seen.
    if (c == '\'') {
      for (++i; i < text.size(); ++i) {
        if (text[i] == '\'') {
          if (i + 1 < text.size() && text[i + 1] == '\'')
            ++i;
          else
            break;
        }
      }
    } else if (c == '(') {
      // A WHERE inside parentheses belongs to a subselect and must not count: "select (select
      // max(a) from u where b = 1) from t" still gets " where " appended.
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (depth == 0 && (c == 'w' || c == 'W') && i + 5 <= text.size() &&
               (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
      // The characters on both sides are tested too, so that "nowhere" or "whereabouts" is not
      // taken for the keyword.
      std::string word = text.substr(i, 5);
      for (auto& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      bool endsWord =
          i + 5 == text.size() || !std::isalnum(static_cast<unsigned char>(text[i + 5]));
      if (word == "where" && endsWord) hasWhere = true;
    }
  }
  SqlStatement out = select;
  out.text += hasWhere ? " and " : " where ";
  out.text += "(" + expression + ") between :KEYFIRST and :KEYLAST ";
  // Values bind by position, so the lower bound must be added before the upper one.
  out.params.emplace_back(first);
  out.params.emplace_back(last);
  return out;
}

namespace {

std::chrono::year_month_day ParseDate(const std::string& date) {
  if (!IsCalendarDate(date)) throw HostError("Not a date: '" + date + "'");
  int y = std::atoi(date.substr(0, 4).c_str());
  unsigned m = static_cast<unsigned>(std::atoi(date.substr(4, 2).c_str()));
  unsigned d = static_cast<unsigned>(std::atoi(date.substr(6, 2).c_str()));
  return std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{m},
                                     std::chrono::day{d}};
}

std::string FormatDate(const std::chrono::year_month_day& ymd) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d%02u%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return buffer;
}

}  // namespace

bool IsCalendarDate(const std::string& date) {
  if (date.size() != 8) return false;
  for (char c : date)
    if (!IsDigit(c)) return false;
  int y = std::atoi(date.substr(0, 4).c_str());
  unsigned m = static_cast<unsigned>(std::atoi(date.substr(4, 2).c_str()));
  unsigned d = static_cast<unsigned>(std::atoi(date.substr(6, 2).c_str()));
  // The calendar type accepts year 0, which date texts here do not. The ok() below then rejects
  // 20230229 and passes 20240229.
  if (y < 1) return false;
  return std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{m},
                                     std::chrono::day{d}}
      .ok();
}

std::string GetAfterNDays(const std::string& date, int days, int mode) {
  using namespace std::chrono;
  // Counted in 64 bits and kept to the years a date text can hold: far beyond them the sum
  // would overflow or come out as no date at all.
  constexpr long long kFirst = sys_days{year{1} / January / 1}.time_since_epoch().count();
  constexpr long long kLast = sys_days{year{9999} / December / 31}.time_since_epoch().count();
  // A count of days from 19700101, negative before it: 19700102 plus 30 is 1 + 30 = 31, which is
  // 19700201.
  const long long serial =
      sys_days{ParseDate(date)}.time_since_epoch().count() + static_cast<long long>(days);
  if (serial < kFirst || serial > kLast)
    throw HostError("The date " + std::to_string(days) + " days after '" + date +
                    "' is beyond the year 9999 or before the year 1");
  const year_month_day ymd{sys_days{std::chrono::days{serial}}};
  // The month modes look at the shifted date: 20240131 plus 1 gives 20240201 in modes 0 and 1, and
  // 20240229 in mode 2.
  switch (mode) {
    case 0:
      return FormatDate(ymd);
    case 1:
      return FormatDate(ymd.year() / ymd.month() / 1);
    case 2:
      return FormatDate(year_month_day{ymd.year() / ymd.month() / last});
    default:
      throw HostError("Unknown date mode " + std::to_string(mode));
  }
}

std::string TodayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y%m%d", &local);
  return buffer;
}

bool TryParseInt(const std::string& text, int& out) {
  std::size_t begin = text.find_first_not_of(' ');
  std::size_t end = text.find_last_not_of(' ');
  if (begin == std::string::npos) return false;
  const char* first = text.data() + begin;
  const char* stop = text.data() + end + 1;
  // from_chars takes a minus sign but no plus, so the plus is stepped over here; "+-5" would then
  // read as -5 and is refused.
  if (*first == '+') {
    ++first;
    if (first != stop && *first == '-') return false;
  }
  if (first == stop) return false;
  int value = 0;
  auto result = std::from_chars(first, stop, value);
  // Overflow sets the error code, and a stop before the end means stray characters, as in "12a";
  // either way `out` keeps its old value.
  if (result.ec != std::errc() || result.ptr != stop) return false;
  out = value;
  return true;
}

int ParseIntOr(const std::string& text, int fallback) {
  int value = 0;
  return TryParseInt(text, value) ? value : fallback;
}

}  // namespace host
