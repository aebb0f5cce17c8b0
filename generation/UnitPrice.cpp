#include "generation/UnitPrice.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "host/Errors.h"

namespace volda28 {

namespace {

using Wide = unsigned __int128;

// A divisor up to this leaves a remainder that, times ten plus a digit, still fits Wide.
constexpr Wide kLargestDivisor = ~Wide{0} / 10 - 9;
// Places beyond these tell no two doubles of a price apart.
constexpr int kMostDecimals = 30;

// A positive finite double as its shortest round-trip decimal: digits times 10^exponent.
struct DecimalParts {
  std::uint64_t digits = 0;
  int exponent = 0;
};

DecimalParts ShortestDecimal(double magnitude) {
  char text[40];
  const char* const end =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr;
  DecimalParts parts;
  int fraction = 0;
  bool afterPoint = false;
  const char* p = text;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') {
      afterPoint = true;
      continue;
    }
    parts.digits = parts.digits * 10 + static_cast<unsigned>(*p - '0');
    if (afterPoint) ++fraction;
  }
  // "e+05" or "e-07": from_chars takes no plus sign.
  int exponent = 0;
  if (p + 1 < end) {
    const bool minus = p[1] == '-';
    std::from_chars(p + 2, end, exponent);
    if (minus) exponent = -exponent;
  }
  parts.exponent = exponent - fraction;
  return parts;
}

// Adds one to a text of decimal digits.
void Increment(std::string& digits) {
  for (auto at = digits.rbegin(); at != digits.rend(); ++at) {
    if (*at != '9') {
      ++*at;
      return;
    }
    *at = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

double UnitPrice(host::Decimal amount, double quantity, int decimals) {
  if (quantity == 0 || amount.IsZero()) return 0;
  if (!std::isfinite(quantity))
    throw host::HostError("The quantity " + std::to_string(quantity) + " gives no unit price");
  if (decimals < 0) decimals = 0;
  if (decimals > kMostDecimals) decimals = kMostDecimals;
  const DecimalParts q = ShortestDecimal(std::fabs(quantity));

  // |amount| is units times 10^-4, so the price in units of 10^-decimals is
  // units * 10^shift / q.digits.
  int shift = decimals - host::Decimal::kScale - q.exponent;
  Wide divisor = q.digits;
  for (; shift < 0; ++shift) {
    // Larger than twice any amount's units: the quotient is below one half and rounds to 0.
    if (divisor > kLargestDivisor / 10) return 0;
    divisor *= 10;
  }
  const std::int64_t units = amount.units();
  const std::uint64_t magnitude =
      units < 0 ? ~static_cast<std::uint64_t>(units) + 1 : static_cast<std::uint64_t>(units);
  const std::string dividend =
      std::to_string(magnitude) + std::string(static_cast<std::size_t>(shift), '0');

  // Long division, one digit of the dividend at a time, then the remainder decides the last
  // digit: half the divisor or more rounds away from zero.
  std::string quotient;
  Wide rest = 0;
  for (const char c : dividend) {
    rest = rest * 10 + static_cast<unsigned>(c - '0');
    const auto digit = static_cast<unsigned>(rest / divisor);
    rest -= Wide{digit} * divisor;
    if (!quotient.empty() || digit != 0) quotient.push_back(static_cast<char>('0' + digit));
  }
  if (2 * rest >= divisor) Increment(quotient);
  if (quotient.empty()) return 0;

  const bool negative = (amount.Sign() < 0) != (quantity < 0);
  const std::string text = (negative ? "-" : "") + quotient + "e-" + std::to_string(decimals);
  double price = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
  if (error != std::errc() || end != text.data() + text.size())
    throw host::HostError("The unit price of " + amount.ToString() + " for a quantity of " +
                          std::to_string(quantity) + " does not fit a Float column");
  return price;
}

}  // namespace volda28
