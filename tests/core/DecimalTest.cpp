// Exact money: reading, writing, the one rounding and the quotient rounded to a number of
// places, with the limits of four places.
#include <gtest/gtest.h>

#include "host/Decimal.h"
#include "host/Errors.h"
#include "host/Helpers.h"

namespace host {
namespace {

// A value keeps four decimal places, and a fifth is rounded half away from zero on reading. Zeros
// at the end, a plus sign and a minus on zero are dropped. The last case carries through every
// digit: 99999999999999.99995 becomes 100000000000000.
TEST(Decimal, ReadsAndWritesItsShortestText) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0"},
      {"-0", "0"},
      {"12", "12"},
      {"+12.50", "12.5"},
      {"-1234.5678", "-1234.5678"},
      {".5", "0.5"},
      {"7.", "7"},
      {"0.00005", "0.0001"},  // fifth place rounds
      {"-0.00005", "-0.0001"},
      {"0.00004999", "0"},
      {"99999999999999.99995", "100000000000000"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(Decimal::Parse(text).ToString(), shown) << text;
  for (const char* bad : {"", "-", ".", "1e5", "12a", " 1", "1,5"})
    EXPECT_THROW(Decimal::Parse(bad), HostError) << bad;
  // Scaled by 10000 this is 9223372036854780000, just above the 64-bit limit of
  // 9223372036854775807.
  EXPECT_THROW(Decimal::Parse("922337203685478"), HostError) << "beyond the scaled range";
}

TEST(Decimal, TakesADoubleByItsShortestText) {
  // The double sum is 0.30000000000000004, which is 0.3 once rounded to four places.
  EXPECT_EQ(Decimal::FromDouble(0.1 + 0.2), Decimal::Parse("0.3"));
  EXPECT_EQ(Decimal::FromDouble(1234.565), Decimal::Parse("1234.565"));
  EXPECT_EQ(Decimal::FromDouble(-6827.5), Decimal::Parse("-6827.5"));
  // Infinity has no decimal value and is refused.
  EXPECT_THROW(Decimal::FromDouble(1.0 / 0.0), HostError);
}

TEST(Decimal, SumsAreExact) {
  // The same sum in doubles leaves about 5.6e-17, not zero.
  EXPECT_TRUE((Decimal::Parse("0.1") + Decimal::Parse("0.2") - Decimal::Parse("0.3")).IsZero());
  EXPECT_EQ(Decimal::Parse("-2.5") * -1, Decimal::Parse("2.5"));
  // This is the largest number of units that fits, so adding to it must throw and not wrap round.
  Decimal huge = Decimal::FromUnits(INT64_MAX);
  EXPECT_THROW(huge += Decimal(1), HostError);
}

TEST(Decimal, FourOutFiveInRoundsHalfAwayFromZero) {
  // Places below zero count as zero: 5 to -1 stays 5 and does not become 10. 1.23456 is already
  // cut to four places by Parse.
  const std::tuple<const char*, int, const char*> cases[] = {
      {"1234.565", 2, "1234.57"}, {"-1234.565", 2, "-1234.57"}, {"1234.5649", 2, "1234.56"},
      {"-2.5", 0, "-3"},          {"2.4999", 0, "2"},           {"0.005", 2, "0.01"},
      {"1.23456", 4, "1.2346"},   {"9.9995", 3, "10"},          {"5", -1, "5"},
  };
  for (const auto& [value, places, rounded] : cases)
    EXPECT_EQ(FourOutFiveIn(Decimal::Parse(value), places).ToString(), rounded)
        << value << " to " << places;
}

TEST(Decimal, QuotientRoundedToItsPlaces) {
  // Signs do not change the size of the result: 100 / 7 is 14.2857..., so both signs round away
  // from zero to 14.29. In the last cases 0.0001 / 2 is 0.00005, which the second rounding lifts
  // to 0.0001.
  const std::tuple<const char*, const char*, int, const char*> cases[] = {
      {"6827.5", "1000", 4, "6.8275"},
      {"6827.5", "1000", 2, "6.83"},
      {"100", "7", 2, "14.29"},
      {"-100", "7", 2, "-14.29"},
      {"100", "-7", 3, "-14.286"},
      {"1", "3", 4, "0.3333"},
      {"2", "3", 4, "0.6667"},
      {"5", "0", 4, "0"},  // no error for 0
      // More places than four: rounded to them first, then to four as the column does.
      {"1", "16", 6, "0.0625"},
      {"0.0001", "2", 5, "0.0001"},
      {"0.0001", "2", 6, "0.0001"},
  };
  for (const auto& [dividend, divisor, places, quotient] : cases)
    EXPECT_EQ(Decimal::DivideRounded(Decimal::Parse(dividend), Decimal::Parse(divisor), places)
                  .ToString(),
              quotient)
        << dividend << " / " << divisor << " to " << places;
}

}  // namespace
}  // namespace host
