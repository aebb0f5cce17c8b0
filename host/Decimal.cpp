#include "host/Decimal.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "host/Errors.h"

namespace host {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

[[noreturn]] void NotANumber(std::string_view text) {
  throw HostError("Not a decimal number: '" + std::string(text) + "'");
}

[[noreturn]] void TooLarge(const std::string& what) {
  throw HostError("Decimal value too large: " + what);
}

std::int64_t Checked(std::int64_t a, std::int64_t b, bool add) {
  std::int64_t out = 0;
  if (add ? __builtin_add_overflow(a, b, &out) : __builtin_sub_overflow(a, b, &out))
    TooLarge(std::to_string(a) + (add ? " + " : " - ") + std::to_string(b) + " units");
  return out;
}

}  // namespace

Decimal Decimal::Parse(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t units = 0;
  int places = -1;  // digits seen after the point; -1 before it
  bool digits = false;
  bool roundUp = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && places < 0) {
      places = 0;
      continue;
    }
    if (c < '0' || c > '9') NotANumber(text);
    digits = true;
    if (places >= kScale) {
      // The first dropped place decides the rounding, away from zero.
      if (places == kScale) roundUp = c >= '5';
      ++places;
      continue;
    }
    if (units > (kMax - 9) / 10) TooLarge(std::string(text));
    units = units * 10 + (c - '0');
    if (places >= 0) ++places;
  }
  if (!digits) NotANumber(text);
  for (int p = std::max(places, 0); p < kScale; ++p) {
    if (units > kMax / 10) TooLarge(std::string(text));
    units *= 10;
  }
  if (roundUp) units = Checked(units, 1, true);
  return FromUnits(negative ? -units : units);
}

Decimal Decimal::FromDouble(double value) {
  if (!std::isfinite(value)) throw HostError("Not a decimal number: " + std::to_string(value));
  char buffer[400];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) TooLarge(std::to_string(value));
  return Parse(std::string_view(buffer, end - buffer));
}

std::string Decimal::ToString() const {
  const bool negative = units_ < 0;
  // The magnitude of the most negative value does not fit a signed 64-bit number.
  const std::uint64_t magnitude =
      negative ? std::uint64_t(0) - static_cast<std::uint64_t>(units_) : units_;
  std::string whole = std::to_string(magnitude / kUnit);
  std::string fraction = std::to_string(magnitude % kUnit);
  fraction.insert(0, kScale - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = (negative ? "-" : "") + whole;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

Decimal Decimal::operator-() const { return FromUnits(Checked(0, units_, false)); }

Decimal& Decimal::operator+=(Decimal other) {
  units_ = Checked(units_, other.units_, true);
  return *this;
}

Decimal& Decimal::operator-=(Decimal other) {
  units_ = Checked(units_, other.units_, false);
  return *this;
}

Decimal operator*(Decimal a, int factor) {
  std::int64_t out = 0;
  if (__builtin_mul_overflow(a.units_, std::int64_t{factor}, &out))
    TooLarge(a.ToString() + " * " + std::to_string(factor));
  return Decimal::FromUnits(out);
}

}  // namespace host
