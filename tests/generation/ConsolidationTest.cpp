// Generations on a real ledger: the voucher's lines merged and numbered, its totals, the
// voucher number, and the messages of an attended run.
#include <gtest/gtest.h>

#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"

namespace volda28 {
namespace {

using testsupport::Account;
using testsupport::Balance;
using testsupport::LedgerFixture;
using testsupport::LedgerSession;
using testsupport::PageTwo;
using testsupport::VoucherLine;

class Consolidation : public ::testing::Test {
 protected:
  void SetUp() override {
    ledger.AddAccount(
        {.code = "3131", .name = "本年利润", .accountClass = "3", .carryForward = "F"});
  }

  // The lines of the one voucher the generation made.
  std::vector<VoucherLine> OnlyVoucher() {
    const auto numbers = ledger.VoucherNumbers("02");
    EXPECT_EQ(numbers.size(), 1u);
    if (numbers.empty()) return {};
    number = numbers[0];
    ledger.ExpectBalanced("02", number);
    return ledger.Lines("02", number);
  }

  LedgerFixture ledger;
  std::string number;
};

TEST_F(Consolidation, TwoIncomeAccountsToOneProfitAccount) {
  ledger.AddAccount({.code = "5101", .name = "主营业务收入", .profitAccount = "3131"});
  ledger.AddAccount({.code = "5102", .name = "其他业务收入", .profitAccount = "3131"});
  ledger.AddBalance({.account = "5102", .credit = 500});
  ledger.AddBalance({.account = "5101", .credit = 1200});
  ledger.AddBalance({.account = "5101", .period = "01", .credit = 800});
  LedgerSession run(ledger);
  auto form = testsupport::GenerateAttended(run);

  const auto lines = OnlyVoucher();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(number, "20040100000001");
  EXPECT_EQ(lines[0].line, "001");
  EXPECT_EQ(lines[0].account, "5101");
  EXPECT_EQ(lines[0].direction, 1);
  EXPECT_DOUBLE_EQ(lines[0].local, 2000);
  EXPECT_EQ(lines[1].account, "5102");
  EXPECT_EQ(lines[1].direction, 1);
  EXPECT_DOUBLE_EQ(lines[1].local, 500);
  EXPECT_EQ(lines[2].line, "003");
  EXPECT_EQ(lines[2].account, "3131");
  EXPECT_EQ(lines[2].direction, -1);
  EXPECT_DOUBLE_EQ(lines[2].local, 2500);
  EXPECT_DOUBLE_EQ(lines[2].foreign, 2500);
  for (const auto& line : lines) EXPECT_EQ(line.summary, "期间损益结转");
  const auto header = ledger.Header("02", number);
  EXPECT_DOUBLE_EQ(header.total1, 2500);
  EXPECT_EQ(header.date, "20040131");
  EXPECT_EQ(header.user, "U01");
  EXPECT_EQ(header.nda015, "R");

  ASSERT_EQ(run.session().messages().size(), 1u);
  EXPECT_EQ(run.session().messages()[0].code, "320101002");
  EXPECT_EQ(run.session().messages()[0].args, (host::TextList{"转账凭证-20040100000001"}));
  EXPECT_TRUE(run.session().partnerCalls().empty()) << "VOLDA09 only for a calling module";
}

}  // namespace
}  // namespace volda28
