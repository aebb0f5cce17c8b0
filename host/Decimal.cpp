#include "host/Decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/Errors.h"

namespace host {

namespace {

using Wide = __int128;

[[noreturn]] void Overflow(std::string_view what) {
  throw HostError("The amount " + std::string(what) +
                  " does not fit an exact decimal of four places");
}

std::int64_t Narrow(Wide value, std::string_view what) {
  if (value > INT64_MAX || value < INT64_MIN) Overflow(what);
  return static_cast<std::int64_t>(value);
}

// The powers of ten that 64 bits hold, up to 10^18.
constexpr auto kPowersOfTen = [] {
  std::array<std::int64_t, 19> powers{};
  for (std::size_t i = 0; i < powers.size(); ++i) powers[i] = i == 0 ? 1 : powers[i - 1] * 10;
  return powers;
}();

Wide PowerOfTen(int exponent) {
  if (exponent >= 0 && exponent < static_cast<int>(kPowersOfTen.size()))
    return kPowersOfTen[exponent];
  Wide power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// `value` / `divisor` (divisor > 0), a remainder of half the divisor or more rounding the
// magnitude up.
Wide DivideHalfAway(Wide value, Wide divisor) {
  const bool negative = value < 0;
  const Wide magnitude = negative ? -value : value;
  Wide quotient = 0;
  Wide remainder = 0;
  if (magnitude <= UINT64_MAX && divisor <= UINT64_MAX) {
    // Money nearly always fits 64 bits, where a division is one instruction and not a call.
    const auto narrowMagnitude = static_cast<std::uint64_t>(magnitude);
    const auto narrowDivisor = static_cast<std::uint64_t>(divisor);
    quotient = narrowMagnitude / narrowDivisor;
    remainder = narrowMagnitude % narrowDivisor;
  } else {
    quotient = magnitude / divisor;
    remainder = magnitude % divisor;
  }
  if (remainder * 2 >= divisor) ++quotient;
  return negative ? -quotient : quotient;
}

}  // namespace

Decimal Decimal::Parse(std::string_view text) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  Wide whole = 0;
  int wholeDigits = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++wholeDigits) {
    whole = whole * 10 + (text[pos] - '0');
    if (whole > Wide{INT64_MAX}) Overflow(text);
  }
  Wide fraction = 0;
  int places = 0;
  bool roundUp = false;
  if (pos < text.size() && text[pos] == '.') {
    for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++places) {
      if (places < kScale)
        fraction = fraction * 10 + (text[pos] - '0');
      else if (places == kScale)
        roundUp = text[pos] >= '5';
    }
  }
  if (pos != text.size() || (wholeDigits == 0 && places == 0))
    throw HostError("Not a decimal number: '" + std::string(text) + "'");
  for (int p = std::min(places, kScale); p < kScale; ++p) fraction *= 10;
  Wide units = whole * kUnit + fraction + (roundUp ? 1 : 0);
  return FromUnits(Narrow(negative ? -units : units, text));
}

bool Decimal::FromExactDouble(double value, Decimal& out) {
  // When c / 10^4 (c below 10^15) divides back to `value` exactly, `value` is the double nearest
  // to that decimal, and a decimal of at most 15 significant digits is the shortest text of its
  // nearest double: the decimal is the one the text would give.
  if (!(value > -1e11 && value < 1e11)) return false;
  const double scaled = std::nearbyint(value * static_cast<double>(kUnit));
  const auto units = static_cast<std::int64_t>(scaled);
  if (static_cast<double>(units) / static_cast<double>(kUnit) != value) return false;
  out = FromUnits(units);
  return true;
}

Decimal Decimal::FromDouble(double value) {
  if (Decimal exact; FromExactDouble(value, exact)) return exact;
  if (!std::isfinite(value)) throw HostError("Not a finite number: " + std::to_string(value));
  char buffer[400];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
  return Parse(std::string_view(buffer, end - buffer));
}

std::string Decimal::ToString() const {
  const bool negative = units_ < 0;
  // Through the wide type, so that the smallest value has a magnitude too.
  const Wide magnitude = negative ? -Wide{units_} : Wide{units_};
  std::string text = std::to_string(static_cast<std::uint64_t>(magnitude / kUnit));
  int fraction = static_cast<int>(magnitude % kUnit);
  if (fraction != 0) {
    std::string places = std::to_string(fraction + kUnit).substr(1);
    while (places.back() == '0') places.pop_back();
    text += "." + places;
  }
  return negative ? "-" + text : text;
}

Decimal Decimal::Round(int decimals) const {
  if (decimals >= kScale) return *this;
  if (decimals < 0) decimals = 0;
  const Wide step = PowerOfTen(kScale - decimals);
  const Wide rounded = DivideHalfAway(units_, step) * step;
  if (rounded > INT64_MAX || rounded < INT64_MIN) Overflow(ToString());
  return FromUnits(static_cast<std::int64_t>(rounded));
}

Decimal Decimal::DivideRounded(Decimal dividend, Decimal divisor, int decimals) {
  if (divisor.units_ == 0) return Decimal();
  if (decimals < 0) decimals = 0;
  // Places beyond what a wide number holds cannot change a rounding to four.
  if (decimals > 18) decimals = 18;
  // The quotient in units of 10^-decimals, then in units of 10^-4.
  Wide numerator = Wide{dividend.units_} * PowerOfTen(decimals);
  Wide denominator = Wide{divisor.units_};
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const Wide atPlaces = DivideHalfAway(numerator, denominator);
  const Wide units = decimals >= kScale ? DivideHalfAway(atPlaces, PowerOfTen(decimals - kScale))
                                        : atPlaces * PowerOfTen(kScale - decimals);
  if (units > INT64_MAX || units < INT64_MIN)
    Overflow(dividend.ToString() + " / " + divisor.ToString());
  return FromUnits(static_cast<std::int64_t>(units));
}

Decimal Decimal::operator-() const {
  if (units_ == INT64_MIN) Overflow(ToString());
  return FromUnits(-units_);
}

Decimal& Decimal::operator+=(Decimal other) {
  if (__builtin_add_overflow(units_, other.units_, &units_)) Overflow("sum");
  return *this;
}

Decimal& Decimal::operator-=(Decimal other) {
  if (__builtin_sub_overflow(units_, other.units_, &units_)) Overflow("difference");
  return *this;
}

Decimal operator*(Decimal a, int factor) {
  std::int64_t units = 0;
  if (__builtin_mul_overflow(a.units_, std::int64_t{factor}, &units)) Overflow(a.ToString());
  return Decimal::FromUnits(units);
}

}  // namespace host
