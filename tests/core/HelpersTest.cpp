/*
 * Checks the free helper functions for rounding, division, SQL narrowing, dates and number
 * parsing. They are tested one by one with tables of inputs and expected results, and no test
 * depends on another. Many cases fix what happens at the edges: a zero divisor, a negative number
 * of places, an impossible date or a text that is only partly a number. Some helpers answer these
 * with a default value or false, others throw HostError, and callers have to know which.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/Errors.h"
#include "host/Helpers.h"

using namespace host;

// Rounding goes by the decimal value a double stands for, not its binary one. 1.005 is stored
// slightly below 1.005, so multiplying by 100 and rounding would give 1.00, where 1.01 is
// expected. Places below zero count as zero, so 123.456 to -1 gives 123.
TEST(FourOutFiveIn, RoundsTheDecimalValueHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    double expected;
  } cases[] = {
      {1234.565, 2, 1234.57},  // binary 1234.56499999... must not fool it
      {1234.567, 2, 1234.57},
      {-2.5, 0, -3},
      {2.5, 0, 3},
      {-1234.565, 2, -1234.57},
      {0.125, 2, 0.13},
      {1.005, 2, 1.01},
      {6.82749999, 4, 6.8275},
      {999.995, 2, 1000},
      {-0.004, 2, 0},
      {12.0, 4, 12},
      {0, 2, 0},
      {1e15 + 0.5, 0, 1e15 + 1},
      {2.675, 2, 2.68},
      {-0.5, 0, -1},
      {123.456, -1, 123},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FourOutFiveIn(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
  // The table cannot show this, because -0.0 == 0 is true.
  EXPECT_FALSE(std::signbit(FourOutFiveIn(-0.004, 2))) << "no negative zero";
}

// The result is also brought to its shortest form: 0010.100 gives 10.1, and -0.0001 to two places
// gives 0 without a minus.
TEST(RoundDecimalText, WorksOnTexts) {
  struct Case {
    const char* in;
    int decimals;
    const char* out;
  } cases[] = {{"1234.56785", 4, "1234.5679"},
               {"-1234.56785", 4, "-1234.5679"},
               {"9.9995", 3, "10"},
               {"-0.0001", 2, "0"},
               {"+7", 2, "7"},
               {".5", 0, "1"},
               {"0010.100", 3, "10.1"}};
  for (const auto& c : cases) EXPECT_EQ(RoundDecimalText(c.in, c.decimals), c.out) << c.in;
  for (const char* bad : {"", "-", "1e5", "12a", "1.2.3", " 1"})
    EXPECT_THROW(RoundDecimalText(bad, 2), HostError) << bad;
}

TEST(Arithmetic, DivisionAndZeroTests) {
  EXPECT_EQ(DoDiv(6827.5, 1000), 6.8275);
  // Dividing by zero yields 0 and no error.
  EXPECT_EQ(DoDiv(1, 0), 0);
  // The tiny remainder of the double sum, about 5.6e-17, becomes exactly 0, while a real -0.01 is
  // kept.
  EXPECT_EQ(ConfirmFloat(0.1 + 0.2 - 0.3), 0);
  EXPECT_EQ(ConfirmFloat(-0.01), -0.01);
  EXPECT_EQ(IIf(true, 1, 2), 1);
  EXPECT_EQ(IIf(false, "a", "b"), "b");
}

// The range is joined with "and" when the statement has a WHERE of its own at the outer level,
// otherwise with "where". The keys travel as bound values, never in the text, and the trailing
// space lets a caller append a GROUP BY.
TEST(GenStartEndSQL, NarrowsWithBoundKeysAndStaysOpenForGrouping) {
  SqlStatement withWhere =
      GenStartEndSQL(" select x from T where a='where (b)' ", "K1+K2", "200401", "200405");
  EXPECT_EQ(withWhere.text,
            " select x from T where a='where (b)'  and (K1+K2) between :KEYFIRST and :KEYLAST ");
  ASSERT_EQ(withWhere.params.size(), 2u);
  EXPECT_EQ(std::get<std::string>(withWhere.params[0]), "200401");
  EXPECT_EQ(std::get<std::string>(withWhere.params[1]), "200405");

  // A WHERE only inside a subquery or a quoted text does not count.
  SqlStatement noWhere =
      GenStartEndSQL(SqlStatement("select x from (select y from U where z=1) v", {1}), "k", "", "");
  EXPECT_EQ(
      noWhere.text,
      "select x from (select y from U where z=1) v where (k) between :KEYFIRST and :KEYLAST ");
  // The order matters, as the placeholders of the original statement come before the two added at
  // its end.
  EXPECT_EQ(noWhere.params.size(), 3u) << "values already bound come first";
}

TEST(Dates, CalendarChecksAndArithmetic) {
  for (const char* good : {"20040229", "20041231", "00010101"})
    EXPECT_TRUE(IsCalendarDate(good)) << good;
  for (const char* bad :
       {"20040230", "20030229", "2004013X", "200401311", "2004011", "", "20041301", "20040100"})
    EXPECT_FALSE(IsCalendarDate(bad)) << bad;
  // The last argument picks the result: 0 adds the days, 1 gives the first day of the month and 2
  // its last, so February 2004 ends on the 29th.
  EXPECT_EQ(GetAfterNDays("20040101", 0, 2), "20040131");
  EXPECT_EQ(GetAfterNDays("20040201", 0, 2), "20040229");
  EXPECT_EQ(GetAfterNDays("20041231", 1, 0), "20050101");
  EXPECT_EQ(GetAfterNDays("20040315", 0, 1), "20040301");
  EXPECT_THROW(GetAfterNDays("2004", 0, 2), HostError);
  // Only the length is checked, as the date changes daily.
  EXPECT_EQ(TodayText().size(), 8u);
}

TEST(Integers, ParsesWholeNumbersOnly) {
  int v = 0;
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"7", true, 7},    {" 2 ", true, 2},         {"-1", true, -1}, {"+3", true, 3},
               {"", false, 0},    {"x", false, 0},          {"2a", false, 0}, {"1.5", false, 0},
               {"+-1", false, 0}, {"99999999999", false, 0}};
  for (const auto& c : cases) {
    // Reset each time so that a value left from the case before cannot pass as this one's result.
    v = -99;
    EXPECT_EQ(TryParseInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(ParseIntOr("abc", 0), 0);
  // Only the exact text T counts as set; lower case, padding or a repeated letter does not.
  EXPECT_TRUE(IsFlagSet("T"));
  for (const char* notSet : {"t", "T ", "", "F", "TT"}) EXPECT_FALSE(IsFlagSet(notSet)) << notSet;
}
