// A generation either writes the whole voucher or leaves the ledger as it was.
#include <gtest/gtest.h>

#include "host/Errors.h"
#include "host/PlugIn.h"
#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace volda28 {
namespace {

using testsupport::FailingGateway;
using testsupport::LedgerFixture;
using testsupport::LedgerSession;

// Checks that a generation which fails leaves the ledger's dump unchanged, whether one statement
// is made to fail, the database refuses a value, or the numbering mode or the date is invalid. The
// fixture seeds a small ledger; the failure tests dump it before opening a LedgerSession, drive
// the form or the plug-in entry, and compare the dump afterwards. Two further tests pin successful
// runs: a voucher with 499 P&L lines, and a transfer for a month of the previous year.
class AllOrNothing : public ::testing::Test {
 protected:
  // Income on 5101 and 5102 and an expense on 5401 give counter-lines in both directions, so a
  // whole voucher here has 3 P&L lines plus 2 lines on 3131. The seeded header holds number 3 of
  // 2004/01, which makes the next voucher 20040100000004.
  void SetUp() override {
    testsupport::TestApp();
    ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
    ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
    ledger.AddAccount({.code = "5102", .profitAccount = "3131"});
    ledger.AddAccount({.code = "5401", .profitAccount = "3131", .normalDirection = 1});
    ledger.AddBalance({.account = "5101", .credit = 1000});
    ledger.AddBalance({.account = "5102", .credit = 250.5});
    ledger.AddBalance({.account = "5401", .debit = 400});
    ledger.AddVoucherHeader("02", "20040100000003", "20040110");
  }

  // `count` balance rows: one income account in as many departments.
  void ManyBalanceRows(int count) {
    // The department differs per row because balance rows that agree in account and department
    // would be summed into one line.
    for (int i = 0; i < count; ++i)
      ledger.AddBalance({.account = "5102", .credit = 1, .department = "D" + std::to_string(i)});
  }

  LedgerFixture ledger;
};

struct FailureCase {
  const char* name;
  const char* statement;  // fragment of the statement made to fail
  // Counted from 1. It must be a run that the seeded ledger reaches, otherwise nothing fails and
  // the matched() check reports it.
  int failAt;             // its n-th run
};

class FailurePartWay : public AllOrNothing, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailurePartWay, LeavesTheLedgerAsItWas) {
  const FailureCase& c = GetParam();
  const std::string before = ledger.Dump();
  // Not an owner: the wrapper leaves the lambda as a unique_ptr, so this pointer is usable only
  // while that wrapper lives.
  FailingGateway* failing = nullptr;
  LedgerSession run(ledger, [&](std::unique_ptr<host::Gateway> inner) {
    auto wrapper = std::make_unique<FailingGateway>(std::move(inner), c.statement, c.failAt);
    failing = wrapper.get();
    return wrapper;
  });
  auto form = testsupport::MakeForm(run);
  ASSERT_TRUE(form->BeforeStart());
  EXPECT_THROW(form->Go(), host::DbError);
  EXPECT_EQ(failing->matched(), c.failAt) << "the failure was not reached";

  EXPECT_EQ(ledger.Dump(), before);
  EXPECT_TRUE(run.session().messages().empty()) << "no voucher-made message";
  EXPECT_TRUE(form->LastOutcome().vouchers.empty());
  auto lines = run.gateway().query("select count(*) from \"#TMPNDB\"");
  ASSERT_TRUE(lines->next());
  EXPECT_EQ(std::get<std::int64_t>(lines->value(0)), 0) << "working lines rolled back too";

  // The form can generate again, and the voucher is whole.
  form->Go();
  // The second Go uses the same gateway, whose count is already past failAt, so nothing fails now.
  // The new voucher getting number 4 shows that the failed run used up no number.
  ASSERT_EQ(ledger.VoucherNumbers("02").size(), 2u);
  ledger.ExpectBalanced("02", "20040100000004");
  EXPECT_EQ(ledger.Lines("02", "20040100000004").size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Statements, FailurePartWay,
                         ::testing::Values(FailureCase{"ThirdWorkingLine", "into #TMPNDB", 3},
                                           FailureCase{"SecondVoucherLine", "into KJSNDB", 2},
                                           FailureCase{"Totals", "update KJSNDA", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The database itself refuses a working line: an exchange rate too large for NUMERIC(8,4),
// after the header and other lines are in.
TEST_F(AllOrNothing, ARateTheDatabaseRefusesLeavesTheLedgerAsItWas) {
  // The rate is local over foreign, 100000 / 1 = 100000, while NUMERIC(8,4) ends at 9999.9999.
  ledger.AddBalance({.account = "5101", .credit = 100000, .currency = "XAU", .foreignCredit = 1});
  const std::string before = ledger.Dump();
  LedgerSession run(ledger);
  auto form = testsupport::MakeForm(run);
  ASSERT_TRUE(form->BeforeStart());
  EXPECT_THROW(form->Go(), host::NumericOverflowError);
  EXPECT_EQ(ledger.Dump(), before);
  EXPECT_TRUE(run.session().messages().empty());
}

TEST_F(AllOrNothing, AVoucherTypeWithoutNumberingModeWritesNothing) {
  // Must come before the dump, so that this change belongs to the expected state.
  ledger.Exec("update KJSNUA set NUA006 = 'X' where NUA001 = '02'");
  const std::string before = ledger.Dump();
  LedgerSession run(ledger);
  auto form = testsupport::MakeForm(run);
  ASSERT_TRUE(form->BeforeStart());
  try {
    form->Go();
    FAIL() << "no error";
  } catch (const host::HostError& e) {
    EXPECT_STREQ(e.what(), "Voucher type has no valid numbering mode: 'X'");
  }
  EXPECT_EQ(ledger.Dump(), before);
}

TEST_F(AllOrNothing, FourHundredNinetyNineBalanceRowsMakeOneVoucher) {
  // 496 rows and the 3 seeded ones make the 499.
  ManyBalanceRows(496);
  LedgerSession run(ledger);
  testsupport::GenerateAttended(run);
  const std::string number = "20040100000004";
  ledger.ExpectBalanced("02", number);
  // 499 P&L lines; the counter-lines merge by direction into two lines on 3131.
  const auto lines = ledger.Lines("02", number);
  ASSERT_EQ(lines.size(), 501u);
  EXPECT_EQ(lines.back().line, "501");
}

class BadUnattendedDate : public AllOrNothing, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadUnattendedDate, WritesNothingAndReportsTheError) {
  const std::string before = ledger.Dump();
  LedgerSession run(ledger);
  run.session().SetReceiveValue("_Parent", "VOLDA27");
  run.session().SetReceiveValue("_ParamValue1", GetParam());
  unsigned char text[256] = {0};
  // Called through the plug-in entry, where a failure comes back as a return code and a session
  // error instead of an exception.
  EXPECT_EQ(host::DsPlugIn(&CreateFrmVOLda28, run.session().handle(), text), host::kPlugInFailed);
  ASSERT_EQ(run.session().errors().size(), 1u);
  EXPECT_NE(run.session().errors()[0].find(GetParam()), std::string::npos);
  EXPECT_EQ(ledger.Dump(), before);
}

// February 2004 has no 30th, X is not a digit, and the last value has nine characters.
INSTANTIATE_TEST_SUITE_P(Dates, BadUnattendedDate,
                         ::testing::Values("20040230", "2004013X", "200401311"));

TEST_F(AllOrNothing, UnattendedDateBeforeTheOpenPeriodIsTransferredAsGiven) {
  ledger.AddBalance({.account = "5101", .year = "2003", .period = "11", .credit = 70});
  LedgerSession run(ledger);
  auto form = testsupport::RunUnattended(run, "20031130");
  EXPECT_TRUE(form->IsClosed());
  // Numbers run per month, so 2003/11 starts at 1 beside the seeded 2004 header. The outer
  // parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(ledger.VoucherNumbers("02"),
            (std::vector<std::string>{"20031100000001", "20040100000003"}));
  ledger.ExpectBalanced("02", "20031100000001");
  EXPECT_DOUBLE_EQ(ledger.Header("02", "20031100000001").total1, 70);
}

}  // namespace
}  // namespace volda28
