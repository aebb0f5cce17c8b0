#pragma once
// Exact money: a decimal with four places, as NUMERIC(14,4) holds it, kept as a whole number of
// ten-thousandths. Sums and sign changes are exact; the only rounding is Round (a 5 rounds
// away from zero) and the conversions from outside values, each stated where it happens.
#include <compare>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "host/Export.h"

namespace host {

class VOLHOST_API Decimal {
 public:
  static constexpr int kScale = 4;
  static constexpr std::int64_t kUnit = 10000;

  constexpr Decimal() = default;
  // A whole number.
  constexpr Decimal(int whole) : units_(std::int64_t{whole} * kUnit) {}  // NOLINT: 0 is money
  // A double is converted only by FromDouble, where the rounding is stated.
  Decimal(double) = delete;

  static constexpr Decimal FromUnits(std::int64_t units) {
    Decimal d;
    d.units_ = units;
    return d;
  }
  // A decimal text ("-1234.5", "0.0001", "12"); places beyond the fourth are rounded, a 5
  // away from zero. Raises HostError when the text is not a number or does not fit.
  static Decimal Parse(std::string_view text);
  // A value that a host field handed over as a double: its shortest round-trip decimal text,
  // so 0.1 is 0.1 and not 0.1000000000000000055..., rounded to four places.
  static Decimal FromDouble(double value);

  std::int64_t units() const { return units_; }
  // The nearest double, for a host field or a column that holds one.
  double ToDouble() const { return static_cast<double>(units_) / kUnit; }
  // The shortest text: "1234.56", "-3", "0".
  std::string ToString() const;

  // Rounded to `decimals` places (0 to 4), a 5 rounding away from zero.
  Decimal Round(int decimals) const;
  // `dividend` / `divisor` rounded to `decimals` places, a 5 away from zero; places beyond the
  // fourth are then rounded to four as a NUMERIC(…,4) column would. 0 for a zero divisor.
  static Decimal DivideRounded(Decimal dividend, Decimal divisor, int decimals);

  bool IsZero() const { return units_ == 0; }
  int Sign() const { return (units_ > 0) - (units_ < 0); }
  Decimal Abs() const { return units_ < 0 ? -*this : *this; }

  Decimal operator-() const;
  Decimal& operator+=(Decimal other);
  Decimal& operator-=(Decimal other);
  friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
  friend Decimal operator-(Decimal a, Decimal b) { return a -= b; }
  // Times a whole factor (a direction of 1 or -1, say).
  friend VOLHOST_API Decimal operator*(Decimal a, int factor);
  friend bool operator==(Decimal a, Decimal b) = default;
  friend auto operator<=>(Decimal a, Decimal b) = default;

 private:
  std::int64_t units_ = 0;
};

inline std::ostream& operator<<(std::ostream& out, Decimal value) {
  return out << value.ToString();
}

}  // namespace host
