// Voucher numbers allocated on a real ledger: the column's width, other voucher types, and
// prefixes holding LIKE wildcards.
#include <gtest/gtest.h>

#include "host/Errors.h"
#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace volda28 {
namespace {

using testsupport::LedgerFixture;
using testsupport::LedgerSession;

// Sets a numbering mode and prefix on voucher type 02, seeds voucher headers, runs an attended
// generation and compares the number it allocates. Each parameterised case has its own ledger with
// a single credit balance, so exactly one new voucher is expected once the seeded numbers are
// taken out of the list. The overflow test drives the form directly instead, because there Go must
// throw and leave the ledger dump as it was.
struct LedgerNumberCase {
  const char* name;
  const char* mode;
  const char* prefix;
  std::vector<std::pair<std::string, std::string>> existing;  // type, number
  const char* expected;
};

class NumbersOnTheLedger : public ::testing::TestWithParam<LedgerNumberCase> {
 protected:
  // Only type 01 is added, for the case that seeds a header of another type; 02 is used without
  // being added here, so it has to come from the fixture.
  void SetUp() override {
    ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
    ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
    ledger.AddBalance({.account = "5101", .credit = 100});
    ledger.AddVoucherType("01", "记账凭证", "2");
  }
  LedgerFixture ledger;
};

TEST_P(NumbersOnTheLedger, NextNumberUnderTheStem) {
  const LedgerNumberCase& c = GetParam();
  // Mode and prefix are in place before the session opens, so the run cannot start with other
  // settings.
  ledger.Exec("update KJSNUA set NUA006 = :NUA006, NUA007 = :NUA007 where NUA001 = '02'",
              {std::string(c.mode), std::string(c.prefix)});
  for (const auto& [type, number] : c.existing) ledger.AddVoucherHeader(type, number, "20040131");
  LedgerSession run(ledger);
  testsupport::GenerateAttended(run);
  EXPECT_TRUE(run.session().errors().empty());
  auto numbers = ledger.VoucherNumbers("02");
  // The list holds type 02 only, so seeds of other types are not looked for in it. What remains
  // after the erasing is what the run made.
  for (const auto& [type, number] : c.existing)
    if (type == "02") numbers.erase(std::find(numbers.begin(), numbers.end(), number));
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0], c.expected);
  ledger.ExpectBalanced("02", numbers[0]);
}

// Every expected number is 14 characters wide: the tail takes what the stem leaves. Mode 2 has
// 200401 and eight digits, mode 1 has 20040131 and six. Under mode 3 the stem is the year, so
// 20040131000005 is read as 2004 and 0131000005, and the next is 20040131000006.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumbersOnTheLedger,
    ::testing::Values(
        LedgerNumberCase{"FirstOfTheMonth", "2", "", {}, "20040100000001"},
        LedgerNumberCase{
            "AfterTheHighest",
            "2",
            "",
            {{"02", "20040100000009"}, {"02", "20040100000017"}, {"02", "20031200000050"}},
            "20040100000018"},
        LedgerNumberCase{
            "OtherTypesDoNotCount", "2", "", {{"01", "20040100000099"}}, "20040100000001"},
        LedgerNumberCase{"Day", "1", "", {{"02", "20040131000004"}}, "20040131000005"},
        LedgerNumberCase{
            "YearOverADailyNumber", "3", "", {{"02", "20040131000005"}}, "20040131000006"},
        // Unescaped, "A_" would take AB200401999999 as its own and overflow.
        LedgerNumberCase{"UnderscoreInThePrefixMatchesOnlyItself",
                         "5",
                         "A_",
                         {{"02", "AB200401999999"}},
                         "A_200401000001"},
        LedgerNumberCase{"PercentInThePrefixMatchesOnlyItself",
                         "5",
                         "A%",
                         {{"02", "A%200401000004"}, {"02", "AX200401000009"}},
                         "A%200401000005"},
        // Numbers that another tool wrote: the highest has a tail that is no number, so the
        // rule offers 1 again, which is taken; the next free number of the series follows.
        LedgerNumberCase{"ForeignNumberAboveTheSeries",
                         "2",
                         "",
                         {{"02", "2004010000000X"}, {"02", "20040100000001"}},
                         "20040100000002"},
        LedgerNumberCase{"SeveralTakenAfterAForeignNumber",
                         "2",
                         "",
                         {{"02", "200401ZZZ"},
                          {"02", "20040100000001"},
                          {"02", "20040100000002"},
                          {"02", "20040100000003"}},
                         "20040100000004"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumbersOnTheLedgerFull, ANumberThatWouldNotFitWritesNothing) {
  LedgerFixture ledger;
  ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
  ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
  ledger.AddBalance({.account = "5101", .credit = 100});
  ledger.Exec("update KJSNUA set NUA006 = '1' where NUA001 = '02'");
  // The highest six-digit tail for this day: 999999 + 1 = 1000000 makes 200401311000000, 15
  // characters instead of 14.
  ledger.AddVoucherHeader("02", "20040131999999", "20040131");
  // Taken after seeding, so the comparison below covers the header too.
  const std::string before = ledger.Dump();
  LedgerSession run(ledger);
  auto form = testsupport::MakeForm(run);
  ASSERT_TRUE(form->BeforeStart());
  try {
    form->Go();
    FAIL() << "no error";
  } catch (const host::HostError& e) {
    // The message has to quote the number that did not fit.
    EXPECT_NE(std::string(e.what()).find("200401311000000"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ledger.Dump(), before);
  EXPECT_TRUE(run.session().messages().empty());
}

}  // namespace
}  // namespace volda28
