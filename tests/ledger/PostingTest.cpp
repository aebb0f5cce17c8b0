// Posting vouchers into the balances: rows updated exactly or created, the header marked, and
// every voucher that cannot be posted refused with the ledger left as it was.
#include <gtest/gtest.h>

#include "LedgerVouchers.h"
#include "host/Errors.h"
#include "ledger/Posting.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace ledgertest {
namespace {

using testsupport::LedgerFixture;

const ledger::PostingContext kContext{"poster", "20050110"};

class Posting : public ::testing::Test {
 protected:
  void SetUp() override {
    ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
    ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
    ledger.AddAccount({.code = "5102", .profitAccount = "3131"});
    ledger.AddBalance({.account = "5101", .period = "01", .debit = 0.1});
    ledger.AddBalance({.account = "5101", .period = "01", .credit = 7, .department = "D1"});
  }
  LedgerFixture ledger;
};

TEST_F(Posting, AddsEachLineToItsBalanceRowExactlyAndMarksTheHeader) {
  AddVoucher(ledger, "02", "20040100000001", "20040131",
             {{.account = "5101", .direction = 1, .local = "0.2"},
              {.account = "5101", .direction = 1, .local = "0.0001"},
              {.account = "5101", .direction = -1, .local = "3.5", .department = "D1"},
              {.account = "3131",
               .direction = -1,
               .local = "-3.2999",
               .foreign = "-1",
               .currency = "USD",
               .quantity = "2.5",
               .department = "D2",
               .customer = "C",
               .supplier = "S",
               .project = "P",
               .employee = "E"}});
  const auto posted = ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, kContext);
  EXPECT_EQ(posted.periodKey, "200401");
  EXPECT_EQ(posted.lines, 4);
  EXPECT_EQ(posted.total.ToString(), "0.2001");
  EXPECT_EQ(posted.rowsUpdated, 2);
  EXPECT_EQ(posted.rowsCreated, 1);
  EXPECT_EQ(BalanceRows(ledger), (std::vector<std::string>{
                                     "3131 2004 01 USD E D2 C S P | 0 -3.2999 0 -1 0 2.5",
                                     "5101 2004 01 RMB      | 0.3001 0 0.3001 0 0 0",
                                     "5101 2004 01 RMB  D1    | 0 10.5 0 10.5 0 0",
                                 }));
  EXPECT_EQ(PostedState(ledger, "02", "20040100000001"), "T poster 20050110");
}

TEST_F(Posting, ACodeThatIsNullInTheLedgerMatchesAnEmptyCode) {
  ledger.Exec("update KJSNFA set NFA005 = NULL, NFA009 = NULL where NFA006 = ''");
  AddVoucher(ledger, "02", "20040100000001", "20040105",
             {{.account = "5101", .direction = 1, .local = "1"},
              {.account = "5102", .direction = -1, .local = "1"}});
  ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, kContext);
  EXPECT_EQ(BalanceRows(ledger), (std::vector<std::string>{
                                     "5101 2004 01 RMB  D1    | 0 7 0 7 0 0",
                                     "5101 2004 01 RMB NULL    NULL | 1.1 0 1.1 0 0 0",
                                     "5102 2004 01 RMB      | 0 1 0 1 0 0",
                                 }));
}

TEST_F(Posting, ALedgerWithoutThePosterColumnsGetsThePostedFlagOnly) {
  ledger.Exec("alter table KJSNDA drop column NDA901");
  AddVoucher(ledger, "02", "20040100000001", "20040105",
             {{.account = "5101", .direction = 1, .local = "1"},
              {.account = "5102", .direction = -1, .local = "1"}});
  ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, kContext);
  auto cursor = ledger.db().query("select NDA011, NDA902 from KJSNDA");
  ASSERT_TRUE(cursor->next());
  EXPECT_EQ(std::get<std::string>(cursor->value(0)), "T");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(cursor->value(1)));
}

TEST_F(Posting, PeriodsOfTheLedgerDecideWhereAVoucherGoes) {
  ledger.SetParameter(7, "CFA005", "F");
  ledger.AddPeriod("2004", "01", "20031226", "20040125");
  ledger.AddPeriod("2004", "02", "20040126", "20040225");
  AddVoucher(ledger, "02", "20040100000001", "20040130",
             {{.account = "5102", .direction = 1, .local = "1"},
              {.account = "5102", .direction = -1, .local = "1"}});
  EXPECT_EQ(ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, kContext).periodKey,
            "200402");
}

struct Refusal {
  const char* name;
  std::function<void(LedgerFixture&)> arrange;
  const char* voucher;
  const char* error;
};

class RefusedPostings : public Posting, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedPostings, WriteNothing) {
  const Refusal& c = GetParam();
  c.arrange(ledger);
  const std::string before = ledger.Dump();
  try {
    ledger::PostVoucher(ledger.db(), ledger::VoucherKeyOf({c.voucher}), kContext);
    FAIL() << "posted";
  } catch (const host::HostError& error) {
    EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
  }
  EXPECT_EQ(ledger.Dump(), before);
}

const std::vector<Line> kBalanced = {{.account = "5101", .direction = 1, .local = "10"},
                                     {.account = "5102", .direction = -1, .local = "10"}};

INSTANTIATE_TEST_SUITE_P(
    Vouchers, RefusedPostings,
    ::testing::Values(
        Refusal{"Missing", [](LedgerFixture&) {}, "02-20040100000009",
                "Voucher 02-20040100000009 not found"},
        Refusal{"PostedAlready",
                [](LedgerFixture& l) {
                  AddVoucher(l, "02", "20040100000001", "20040105", kBalanced, true);
                },
                "02-20040100000001", "is posted already"},
        Refusal{"Unbalanced",
                [](LedgerFixture& l) {
                  AddVoucher(l, "02", "20040100000001", "20040105",
                             {{.account = "5101", .direction = 1, .local = "10"},
                              {.account = "5102", .direction = -1, .local = "9.9999"}});
                },
                "02-20040100000001", "does not balance: debits 10, credits 9.9999"},
        Refusal{"NoLines",
                [](LedgerFixture& l) { AddVoucher(l, "02", "20040100000001", "20040105", {}); },
                "02-20040100000001", "has no lines"},
        Refusal{"NoDirection",
                [](LedgerFixture& l) {
                  AddVoucher(l, "02", "20040100000001", "20040105",
                             {{.account = "5101", .direction = 0, .local = "0"}});
                },
                "02-20040100000001", "line 001 has the direction 0"},
        Refusal{"UnknownAccount",
                [](LedgerFixture& l) {
                  AddVoucher(l, "02", "20040100000001", "20040105",
                             {{.account = "9999", .direction = 1, .local = "1"},
                              {.account = "5101", .direction = -1, .local = "1"}});
                },
                "02-20040100000001", "account 9999 is not in the chart of accounts"},
        Refusal{"NullAmountOnALine",
                [](LedgerFixture& l) {
                  AddVoucher(l, "02", "20040100000001", "20040105", kBalanced);
                  l.Exec("update KJSNDB set NDB009 = NULL where NDB003 = '002'");
                },
                "02-20040100000001", "line 002 has no value (NULL) in NDB009"},
        Refusal{"NullInTheBalanceRow",
                [](LedgerFixture& l) {
                  AddVoucher(l, "02", "20040100000001", "20040105", kBalanced);
                  l.Exec("update KJSNFA set NFA017 = NULL where NFA006 = ''");
                },
                "02-20040100000001", "has no value (NULL) in NFA017"},
        Refusal{"TwoBalanceRowsForOneKey",
                [](LedgerFixture& l) {
                  AddVoucher(l, "02", "20040100000001", "20040105", kBalanced);
                  l.AddBalance({.account = "5101", .period = "01", .debit = 1});
                },
                "02-20040100000001", "more than one balance row of account 5101 in 200401"},
        Refusal{"NoPeriodHoldsTheDate",
                [](LedgerFixture& l) {
                  l.SetParameter(7, "CFA005", "F");
                  AddVoucher(l, "02", "20040100000001", "20040105", kBalanced);
                },
                "02-20040100000001", "No accounting period holds 20040105"},
        Refusal{"TheLastLineFailsAfterTheFirstWereAdded",
                [](LedgerFixture& l) {
                  AddVoucher(l, "02", "20040100000001", "20040105",
                             {{.account = "5101", .direction = 1, .local = "1"},
                              {.account = "5102", .direction = -1, .local = "1"}});
                  // The sum overflows NUMERIC(14,4) only in the second balance row.
                  l.AddBalance({.account = "5102", .period = "01", .credit = 9999999999.9999});
                },
                "02-20040100000001", "Arithmetic overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Posting, APeriodIsPostedWholeOrNotAtAll) {
  AddVoucher(ledger, "02", "20040100000001", "20040105", kBalanced);
  AddVoucher(ledger, "02", "20040100000002", "20040110", kBalanced, true);
  AddVoucher(ledger, "02", "20040100000003", "20040120",
             {{.account = "5101", .direction = 1, .local = "1"}});
  AddVoucher(ledger, "02", "20040200000001", "20040201", kBalanced);
  const std::string before = ledger.Dump();
  try {
    ledger::PostPeriod(ledger.db(), "200401", kContext);
    FAIL() << "posted";
  } catch (const host::HostError& error) {
    EXPECT_NE(std::string(error.what()).find("02-20040100000003 does not balance"),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(ledger.Dump(), before);

  ledger.Exec("delete from KJSNDB where NDB002 = '20040100000003'");
  AddVoucher(ledger, "02", "20040100000004", "20040102", kBalanced);
  ledger.Exec("delete from KJSNDA where NDA002 = '20040100000003'");
  const auto posted = ledger::PostPeriod(ledger.db(), "200401", kContext);
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].key.number, "20040100000004") << "in date order";
  EXPECT_EQ(posted[1].key.number, "20040100000001");
  EXPECT_EQ(PostedState(ledger, "02", "20040200000001"), "F  ") << "another period";
  EXPECT_TRUE(ledger::PostPeriod(ledger.db(), "200401", kContext).empty());
  EXPECT_THROW(ledger::PostPeriod(ledger.db(), "2004-1", kContext), host::HostError);
}

}  // namespace
}  // namespace ledgertest
