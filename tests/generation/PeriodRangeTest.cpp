// The year-to-date period range read from the transfer month.
#include <gtest/gtest.h>

#include "generation/PeriodRange.h"

namespace volda28 {
namespace {

struct RangeCase {
  const char* month;
  const char* first;
  const char* last;
};

class PeriodRangeCases : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PeriodRangeCases, JanuaryToTheTransferMonth) {
  const PeriodRange range = PeriodRangeOf(GetParam().month);
  EXPECT_EQ(range.first, GetParam().first);
  EXPECT_EQ(range.last, GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(Months, PeriodRangeCases,
                         ::testing::Values(RangeCase{"2004/05", "200401", "200405"},
                                           RangeCase{"2004/01", "200401", "200401"},
                                           RangeCase{"2004/12", "200401", "200412"},
                                           RangeCase{"2004-07", "200401", "200407"},
                                           // A separator of several bytes is one character.
                                           RangeCase{"2004年03", "200401", "200403"},
                                           // Missing characters give nothing.
                                           RangeCase{"2004/", "200401", "2004"},
                                           RangeCase{"", "01", ""}));

// An unattended run begins to read its balances before it has read the separator: the range
// it reads must be that of the month it then shows.
TEST(PeriodRangeOfDate, IsTheRangeOfTheTransferMonthWhateverItsSeparator) {
  for (const char* date : {"20041231", "20040131", "20040615", "19991130"}) {
    for (const char* separator : {"/", "-", ".", " ", "年"}) {
      SCOPED_TRACE(std::string(date) + " '" + separator + "'");
      const std::string month = TransferMonthOfDate(date, separator);
      ASSERT_TRUE(ReadsByPosition(month));
      const PeriodRange range = PeriodRangeOf(month);
      const PeriodRange early = PeriodRangeOfDate(date);
      EXPECT_EQ(early.first, range.first);
      EXPECT_EQ(early.last, range.last);
    }
  }
  EXPECT_EQ(TransferMonthOfDate("20041231", "/"), "2004/12");
}

}  // namespace
}  // namespace volda28
