// Date arithmetic at the ends of what a date text holds: beyond them a clear error, never a
// text that is no date.
#include <gtest/gtest.h>

#include <climits>

#include "host/Errors.h"
#include "host/Helpers.h"

namespace reliability {
namespace {

struct DateCase {
  const char* date;
  int days;
  int mode;
  const char* result;  // nullptr: a HostError
};

class DateLimits : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateLimits, StayWithinTheYearsOfADateText) {
  const DateCase& c = GetParam();
  if (c.result == nullptr) {
    EXPECT_THROW(host::GetAfterNDays(c.date, c.days, c.mode), host::HostError);
  } else {
    EXPECT_EQ(host::GetAfterNDays(c.date, c.days, c.mode), c.result);
  }
}

INSTANTIATE_TEST_SUITE_P(Dates, DateLimits,
                         ::testing::Values(DateCase{"99991231", 0, 2, "99991231"},
                                           DateCase{"99991201", 30, 0, "99991231"},
                                           DateCase{"99991231", 1, 0, nullptr},
                                           DateCase{"00010101", -1, 0, nullptr},
                                           DateCase{"20040229", 3000000, 0, nullptr},
                                           DateCase{"20040229", INT_MAX, 1, nullptr},
                                           DateCase{"20040229", INT_MIN, 2, nullptr}));

}  // namespace
}  // namespace reliability
