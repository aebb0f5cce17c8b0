#include "runtime/AmountText.h"

#include <cstdint>

#include "host/Errors.h"
#include "host/Helpers.h"

namespace runtime {

namespace {

constexpr const char* kDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
constexpr std::uint64_t kTenThousand = 10000;
constexpr std::uint64_t kHundredMillion = 100000000;
constexpr std::size_t kMaxWholeDigits = 18;

// A rounded decimal text ("-12.5", "0.05") split into sign, whole digits and the fraction
// padded to `decimals` digits.
struct Parts {
  bool negative = false;
  std::string whole;
  std::string fraction;
};

Parts Split(const std::string& decimalText, int decimals) {
  const std::string rounded = host::RoundDecimalText(decimalText, decimals);
  Parts parts;
  std::size_t start = 0;
  if (rounded[0] == '-') {
    parts.negative = true;
    start = 1;
  }
  const std::size_t point = rounded.find('.');
  parts.whole =
      rounded.substr(start, point == std::string::npos ? std::string::npos : point - start);
  if (point != std::string::npos) parts.fraction = rounded.substr(point + 1);
  parts.fraction.resize(static_cast<std::size_t>(decimals), '0');
  return parts;
}

// 1 to 9999: digits with 仟佰拾, zeros between them written once as 零, trailing zeros not at all.
std::string BelowTenThousand(std::uint64_t value) {
  static constexpr const char* kUnits[] = {"仟", "佰", "拾", ""};
  std::string text;
  bool zeroPending = false;
  std::uint64_t divisor = 1000;
  for (const char* unit : kUnits) {
    const std::uint64_t digit = value / divisor % 10;
    divisor /= 10;
    if (digit == 0) {
      zeroPending = !text.empty();
      continue;
    }
    if (zeroPending) text += kDigits[0];
    zeroPending = false;
    text += kDigits[digit];
    text += unit;
  }
  return text;
}

// 1 to 99999999: the 万 group, then the units group, with one 零 where the units group starts
// with a zero.
std::string BelowHundredMillion(std::uint64_t value) {
  const std::uint64_t high = value / kTenThousand;
  const std::uint64_t low = value % kTenThousand;
  std::string text;
  if (high != 0) text = BelowTenThousand(high) + "万";
  if (low != 0) {
    if (high != 0 && low < 1000) text += kDigits[0];
    text += BelowTenThousand(low);
  }
  return text;
}

// Any positive whole number: groups of 亿 from the top, each written like a number of its own.
std::string Whole(std::uint64_t value) {
  if (value < kHundredMillion) return BelowHundredMillion(value);
  const std::uint64_t high = value / kHundredMillion;
  const std::uint64_t low = value % kHundredMillion;
  std::string text = Whole(high) + "亿";
  if (low != 0) {
    if (low < kHundredMillion / 10) text += kDigits[0];
    text += BelowHundredMillion(low);
  }
  return text;
}

}  // namespace

std::string AmountFigures(const std::string& decimalText, int decimals, bool grouped) {
  const Parts parts = Split(decimalText, decimals);
  std::string text;
  const std::size_t digits = parts.whole.size();
  for (std::size_t i = 0; i < digits; ++i) {
    if (grouped && i != 0 && (digits - i) % 3 == 0) text += ',';
    text += parts.whole[i];
  }
  if (decimals > 0) text += "." + parts.fraction;
  return parts.negative ? "-" + text : text;
}

std::string CapitalAmount(const std::string& decimalText) {
  const Parts parts = Split(decimalText, 2);
  if (parts.whole.size() > kMaxWholeDigits)
    throw host::HostError("Amount too large for capital numerals: " + decimalText);
  const std::uint64_t whole = std::stoull(parts.whole);
  const int jiao = parts.fraction[0] - '0';
  const int fen = parts.fraction[1] - '0';

  std::string text;
  if (whole != 0) text = Whole(whole) + "元";
  if (jiao != 0) {
    text += std::string(kDigits[jiao]) + "角";
  } else if (fen != 0 && whole != 0) {
    text += kDigits[0];
  }
  if (fen != 0) {
    text += std::string(kDigits[fen]) + "分";
  } else {
    // An amount that ends at the yuan or the jiao is closed with 整.
    if (text.empty()) text = "零元";
    text += "整";
  }
  return parts.negative ? "负" + text : text;
}

}  // namespace runtime
