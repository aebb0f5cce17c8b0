// Whole runs on a real ledger: the unattended hand-off, confirmation as the parameters ask,
// a second generation in one form's life, and a run with nothing to transfer.
#include <gtest/gtest.h>

#include "host/Errors.h"
#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace volda28 {
namespace {

using testsupport::LedgerFixture;
using testsupport::LedgerSession;

class LedgerRuns : public ::testing::Test {
 protected:
  // The smallest ledger with something to carry: 900 in credit on 5101, whose profit account is
  // 3131.
  void SetUp() override {
    ledger.AddAccount(
        {.code = "3131", .name = "本年利润", .accountClass = "3", .carryForward = "F"});
    ledger.AddAccount({.code = "5101", .name = "主营业务收入", .profitAccount = "3131"});
    ledger.AddBalance({.account = "5101", .credit = 900});
  }

  // Joins the four fields with bars, or returns "none" if the voucher has no confirmation row. An
  // empty last field still leaves its bar, as in "20040131|U01|volda04|". The voucher type is
  // fixed at 02.
  std::string Confirmation(const std::string& number) {
    auto cursor = ledger.db().query(
        "select CNF003, CNF004, CNF005, CNF006 from HOSTCONFIRM where CNF001 = '02' and CNF002 "
        "= :CNF002",
        {number});
    if (!cursor->next()) return "none";
    std::string text;
    for (std::size_t c = 0; c < 4; ++c)
      text += (c ? "|" : "") + std::get<std::string>(cursor->value(c));
    return text;
  }

  LedgerFixture ledger;
};

TEST_F(LedgerRuns, UnattendedRunConfirmsAndShowsTheVoucher) {
  LedgerSession run(ledger);
  auto form = testsupport::RunUnattended(run, "20040131");
  EXPECT_TRUE(form->IsClosed());
  const std::string number = "20040100000001";
  ledger.ExpectBalanced("02", number);
  EXPECT_EQ(Confirmation(number), "20040131|U01|volda04|");
  ASSERT_EQ(run.session().partnerCalls().size(), 1u);
  EXPECT_EQ(run.session().partnerCalls()[0].module, "VOLDA09");
  EXPECT_EQ(run.session().partnerCalls()[0].args, (host::TextList{"02", number}));
  EXPECT_EQ(run.VoucherOutput(), ledger.Printout("02", number));
  EXPECT_TRUE(run.session().messages().empty());
  EXPECT_TRUE(run.session().errors().empty());
}

TEST_F(LedgerRuns, AttendedRunConfirmsOnlyWhenBothParametersAreSet) {
  // The third case shows that the flag is case-sensitive: a lower-case "t" counts as not set.
  for (const auto& [cfa008, cfa020, confirmed] :
       std::vector<std::tuple<std::string, std::string, bool>>{
           {"T", "T", true}, {"T", "F", false}, {"t", "T", false}}) {
    SCOPED_TRACE(cfa008 + cfa020);
    ledger.SetParameter(7, "CFA008", cfa008);
    ledger.SetParameter(7, "CFA020", cfa020);
    // Emptying the tables makes each pass number its voucher 20040100000001 again. Otherwise the
    // check below would look at the first pass's voucher and find its confirmation.
    ledger.Exec("delete from KJSNDA");
    ledger.Exec("delete from KJSNDB");
    ledger.Exec("delete from HOSTCONFIRM");
    LedgerSession run(ledger);
    testsupport::GenerateAttended(run);
    EXPECT_EQ(Confirmation("20040100000001") != "none", confirmed);
    EXPECT_TRUE(run.session().partnerCalls().empty());
  }
}

TEST_F(LedgerRuns, SecondGenerationInOneFormKeepsItsOwnLines) {
  LedgerSession run(ledger);
  auto form = testsupport::GenerateAttended(run);
  ASSERT_EQ(form->LastOutcome().kind, CarryForwardOutcome::Kind::kPosted);
  ledger.AddAccount({.code = "5102", .profitAccount = "3131"});
  ledger.AddBalance({.account = "5102", .credit = 100});
  // The first voucher leaves the balances as they were, so this run carries 5101 again together
  // with 5102: lines of 900 and 100 and one counter-line of 1000 on 3131. That gives the three
  // lines and the total checked below.
  form->Go();

  EXPECT_EQ(ledger.VoucherNumbers("02"),
            (std::vector<std::string>{"20040100000001", "20040100000002"}));
  ledger.ExpectBalanced("02", "20040100000002");
  EXPECT_EQ(ledger.Lines("02", "20040100000002").size(), 3u)
      << "the first voucher's working lines stay out of the second";
  EXPECT_DOUBLE_EQ(ledger.Header("02", "20040100000002").total1, 1000);

  form->Close();
  // Asked through the run's own gateway, because a # table is visible only to the connection that
  // created it. Through another connection the query would fail even if the table were still
  // there.
  EXPECT_THROW(run.gateway().query("select count(*) from #TMPNDB"), host::DbError)
      << "the close dropped the working table";
}

TEST_F(LedgerRuns, NothingToTransferWritesNoVoucher) {
  ledger.AddBalance({.account = "5101", .debit = 900});  // the year nets to zero
  // The dump is compared once after both runs, so a change by either the attended or the
  // unattended one shows up.
  const std::string before = ledger.Dump();
  {
    // The block ends this session before the unattended one opens on the same ledger.
    LedgerSession run(ledger);
    testsupport::GenerateAttended(run);
    EXPECT_EQ(run.MessageCodes(), (std::vector<std::string>{"320101001"}));
  }
  {
    LedgerSession run(ledger);
    auto form = testsupport::RunUnattended(run, "20040131");
    EXPECT_TRUE(form->IsClosed());
    EXPECT_TRUE(run.session().messages().empty());
    EXPECT_TRUE(run.session().partnerCalls().empty());
  }
  EXPECT_EQ(ledger.Dump(), before);
}

}  // namespace
}  // namespace volda28
