// Exact sums of values with up to four decimals and of values with more, which take the
// longer way through their decimal text: both give the decimal sum.
#include <string>
#include <vector>

#include "DbFixture.h"

namespace dbtest {
namespace {

struct Case {
  std::vector<const char*> values;  // quantities (a Float column), as SQL literals
  double sum;
};

class ExactSumDecimals : public LedgerTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ExactSumDecimals, SumIsTheDecimalSum) {
  int period = 0;
  for (const char* value : GetParam().values)
    db_->execute("insert into KJSNFA (NFA001, NFA002, NFA003, NFA017) values ('A', '2004', '" +
                 std::to_string(++period) + "', " + value + ")");
  EXPECT_EQ(std::get<double>(Scalar("select sum(NFA017) from KJSNFA")), GetParam().sum);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExactSumDecimals,
    ::testing::Values(Case{{"1234.5678", "0.0001", "-0.5"}, 1234.0679},
                      Case{{"0.00005", "0.00005", "0.00005", "0.00005"}, 0.0002},  // five decimals
                      Case{{"1.23456789", "-1.23456788"}, 0.00000001},             // eight
                      Case{{"0.30000000000000004", "-0.3"}, 0.0},                  // binary noise
                      Case{{"99999999999.9999", "0.0001"}, 100000000000.0},        // beyond 1e11
                      Case{{"-0.0", "0.25"}, 0.25},
                      Case{{"-2500000.1234", "2500000.1233"}, -0.0001},
                      // Beyond 2^53 ten-thousandths the sum goes through its text too.
                      Case{{"900719925474.0992", "0.0001"}, 900719925474.0993}));

}  // namespace
}  // namespace dbtest
