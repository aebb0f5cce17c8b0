// Undoing vouchers: an unposted one deleted whole, a posted one reversed by a new voucher
// whose posting takes the original out of the balances again.
#include <gtest/gtest.h>

#include "LedgerVouchers.h"
#include "host/Errors.h"
#include "ledger/Corrections.h"
#include "ledger/Posting.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace ledgertest {
namespace {

using testsupport::LedgerFixture;

class Corrections : public ::testing::Test {
 protected:
  void SetUp() override {
    ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
    ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
    ledger.AddBalance({.account = "5101", .period = "01", .credit = 900, .quantityCredit = 3});
    AddVoucher(ledger, "02", "20040100000001", "20040131",
               {{.account = "5101",
                 .direction = 1,
                 .local = "900",
                 .foreign = "100",
                 .currency = "USD",
                 .quantity = "3",
                 .summary = "期间损益结转"},
                {.account = "3131", .direction = -1, .local = "900", .summary = ""}});
    ledger.Exec(
        "insert into HOSTCONFIRM (CNF001, CNF002, CNF003) values ('02', '20040100000001', "
        "'20040131')");
    AddVoucher(ledger, "02", "20040100000002", "20040131",
               {{.account = "5101", .direction = 1, .local = "1"}});
  }
  std::string Refused(const std::function<void()>& action) {
    const std::string before = ledger.Dump();
    try {
      action();
    } catch (const host::HostError& error) {
      EXPECT_EQ(ledger.Dump(), before);
      return error.what();
    }
    return "done";
  }
  LedgerFixture ledger;
};

TEST_F(Corrections, DeletingTakesAnUnpostedVoucherAwayWhole) {
  EXPECT_EQ(ledger::DeleteVoucher(ledger.db(), {"02", "20040100000001"}), 2);
  EXPECT_EQ(ledger.VoucherNumbers("02"), (std::vector<std::string>{"20040100000002"}));
  auto left = ledger.db().query(
      "select (select count(*) from KJSNDB where NDB002 = '20040100000001') + (select count(*) "
      "from HOSTCONFIRM) AS N");
  ASSERT_TRUE(left->next());
  EXPECT_EQ(std::get<std::int64_t>(left->value(0)), 0);
  EXPECT_EQ(ledger.Lines("02", "20040100000002").size(), 1u) << "the other voucher stays";
}

TEST_F(Corrections, APostedVoucherIsReversedNotDeleted) {
  ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, {"admin", "20040201"});
  EXPECT_NE(Refused([&] {
              ledger::DeleteVoucher(ledger.db(), {"02", "20040100000001"});
            })
                .find("is posted: it is not deleted but reversed (volhost reverse "
                      "02-20040100000001)"),
            std::string::npos);
  EXPECT_NE(Refused([&] {
              ledger::ReverseVoucher(ledger.db(), {"02", "20040100000002"}, "", "x");
            }).find("is not posted: delete it instead"),
            std::string::npos);
  EXPECT_NE(Refused([&] {
              ledger::DeleteVoucher(ledger.db(), {"02", "20049999999999"});
            }).find("not found"),
            std::string::npos);
}

TEST_F(Corrections, AReversalPostedTakesTheOriginalOutOfTheBalances) {
  const auto before = BalanceRows(ledger);
  ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, {"admin", "20040201"});
  const auto reversing = ledger::ReverseVoucher(ledger.db(), {"02", "20040100000001"}, "", "li");
  EXPECT_EQ(reversing.number, "20040100000003") << "the next number of the original's series";
  EXPECT_EQ(PostedState(ledger, "02", reversing.number), "F  ");
  EXPECT_EQ(ledger.Header("02", reversing.number).user, "li");
  const auto lines = ledger.Lines("02", reversing.number);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].summary, "冲销 02-20040100000001 期间损益结转");
  EXPECT_EQ(lines[1].summary, "冲销 02-20040100000001");
  EXPECT_EQ(lines[0].direction, 1);
  EXPECT_EQ(lines[0].local, -900);
  EXPECT_EQ(lines[0].foreign, -100);
  EXPECT_EQ(lines[0].quantity, -3);
  EXPECT_EQ(lines[0].currency, "USD");

  ledger::PostVoucher(ledger.db(), reversing, {"admin", "20040201"});
  auto after = BalanceRows(ledger);
  // The posting made rows for the profit account and the dollar line, which the reversal
  // empties again.
  EXPECT_EQ(after, (std::vector<std::string>{"3131 2004 01 RMB      | 0 0 0 0 0 0", before[0],
                                             "5101 2004 01 USD      | 0 0 0 0 0 0"}));
}

TEST_F(Corrections, AReversalOnAnotherDateIsNumberedInThatDatesSeries) {
  ledger.Exec("update KJSNDA set NDA011 = 'T' where NDA002 = '20040100000001'");
  ledger.AddVoucherHeader("02", "200402000000X1", "20040201");  // typed by hand: not a number
  EXPECT_EQ(ledger::ReverseVoucher(ledger.db(), {"02", "20040100000001"}, "20040215", "li").number,
            "20040200000001");
  EXPECT_EQ(ledger.Header("02", "20040200000001").date, "20040215");
  for (const char* date : {"2004-2-15", "20041301", "20040230"})
    EXPECT_NE(Refused([&] {
                ledger::ReverseVoucher(ledger.db(), {"02", "20040100000001"}, date, "li");
              }).find("not a calendar date"),
              std::string::npos)
        << date;
}

TEST(ReversingSummary, FitsTheColumnAndNeverCutsACharacter) {
  const ledger::VoucherKey key{"01", "20041200000003"};
  EXPECT_EQ(ledger::ReversingSummary(key, "期间损益结转"), "冲销 01-20041200000003 期间损益结转");
  // 25 bytes up to the original summary, whose characters take three bytes each.
  EXPECT_EQ(ledger::ReversingSummary(key, "期间损益结转", 30), "冲销 01-20041200000003 期");
  EXPECT_EQ(ledger::ReversingSummary(key, "期间损益结转", 31), "冲销 01-20041200000003 期间");
}

}  // namespace
}  // namespace ledgertest
