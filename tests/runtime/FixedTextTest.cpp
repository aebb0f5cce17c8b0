// The printout's numbers: money is written from its decimal, every other number through its
// double, and both must give the bytes that rounding the double and printing it gives.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "host/Helpers.h"
#include "runtime/FixedText.h"

namespace {

// The number as the printout first wrote it: the rounded double in fixed form.
std::string ThroughTheDouble(double value, int decimals) {
  double rounded = host::FourOutFiveIn(value, decimals);
  if (rounded == 0) rounded = 0;
  char buffer[400];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals)
          .ptr;
  return std::string(buffer, end);
}

TEST(FixedText, RoundsLikeMoneyWithoutANegativeZero) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0, 2, "0.00"},
      {-0.0, 2, "0.00"},
      {-0.004, 2, "0.00"},  // rounds to zero: no sign
      {-0.005, 2, "-0.01"},
      {1234.565, 2, "1234.57"},  // the decimal 1234.565, not the double below it
      {2.675, 2, "2.68"},
      {-2.5, 0, "-3"},
      {7327.5, 2, "7327.50"},
      {1, 4, "1.0000"},
      {41.6667, 4, "41.6667"},
      {-0.0001, 4, "-0.0001"},
      {99999999999.9999, 4, "99999999999.9999"},  // the largest written from its decimal
      {100000000000.0, 2, "100000000000.00"},
      {1e20, 2, "100000000000000000000.00"},
      {1.0 / 3, 4, "0.3333"},  // not a decimal of four places
      {2.0 / 3, 2, "0.67"},
      {std::numeric_limits<double>::infinity(), 2, "inf"},
      {-std::numeric_limits<double>::infinity(), 2, "-inf"},
      {std::nan(""), 2, "nan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::FixedText(c.value, c.decimals).view(), c.text)
        << c.value << " with " << c.decimals;
    EXPECT_EQ(runtime::FixedText(c.value, c.decimals).view(), ThroughTheDouble(c.value, c.decimals))
        << c.value << " with " << c.decimals;
  }
}

TEST(FixedText, MoneyOfEveryMagnitudeAsThroughTheDouble) {
  std::mt19937_64 random(20041231);
  for (std::int64_t limit = 10; limit <= 1'000'000'000'000'000; limit *= 10) {
    std::uniform_int_distribution<std::int64_t> units(-limit, limit);
    for (int i = 0; i < 2000; ++i) {
      const double value = static_cast<double>(units(random)) / 10000;
      for (int decimals = 0; decimals <= 4; ++decimals)
        ASSERT_EQ(runtime::FixedText(value, decimals).view(), ThroughTheDouble(value, decimals))
            << value << " with " << decimals;
    }
  }
}

}  // namespace
