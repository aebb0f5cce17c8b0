// A group's period held on several balance rows (KJSNFA has no unique key): posting adds to
// exactly one of them, the same one whatever order the database returns them in, and leaves
// the others as they were; unposting takes the change out of that row again. Run natively and
// again through ODBC.
#include <gtest/gtest.h>

#include <algorithm>

#include "LedgerVouchers.h"
#include "host/Errors.h"
#include "host/FieldValue.h"
#include "ledger/Posting.h"
#include "support/OdbcBackend.h"
#include "support/UnorderedGateway.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace ledgertest {
namespace {

using testsupport::LedgerFixture;

// What the voucher below adds to the group 5101 / RMB / no codes of 200401: a debit of 10,
// 10 in its currency, a quantity of 2.
const std::vector<Line> kVoucher = {
    {.account = "5101", .direction = 1, .local = "10", .quantity = "2"},
    {.account = "3131", .direction = -1, .local = "10"}};

struct Split {
  const char* name;
  // The group's rows: the values of NFA004 … NFA018 after account, year and period.
  std::vector<const char*> rows;
  // Every row of the group afterwards, as BalanceRows gives them.
  std::vector<std::string> after;
};

void PrintTo(const Split& split, std::ostream* out) { *out << split.name; }

class SplitBalanceRows : public ::testing::TestWithParam<Split> {
 protected:
  void SetUp() override {
    ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
    ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
  }
  void AddRows(const std::vector<const char*>& rows) {
    for (const char* values : rows)
      ledger.Exec(
          "insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, "
          "NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values ('5101', '2004', '01', " +
          std::string(values) + ")");
  }
  // Posts the voucher through this run's backend, whose rows come in the order it gives them
  // or, `turned`, the other way round; the rows of 5101 afterwards.
  std::vector<std::string> Posted(bool turned = false) {
    AddVoucher(ledger, "02", "20040100000001", "20040110", kVoucher);
    auto gateway = testsupport::OpenLedgerGateway(ledger.path());
    testsupport::UnorderedGateway unordered(*gateway);
    ledger::PostPeriod(turned ? unordered : *gateway, "200401", {"poster", "20040201"});
    if (turned) {
      EXPECT_GT(unordered.reordered(), 0);
    }
    auto rows = BalanceRows(ledger);
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const std::string& row) { return row.rfind("5101 ", 0) != 0; }),
               rows.end());
    return rows;
  }
  LedgerFixture ledger;
};

TEST_P(SplitBalanceRows, TheChangeGoesToOneRowWhateverTheOrderOfTheRows) {
  AddRows(GetParam().rows);
  EXPECT_EQ(Posted(), GetParam().after);
}

TEST_P(SplitBalanceRows, TheRowsInTheOtherOrderGiveTheSame) {
  AddRows(GetParam().rows);
  EXPECT_EQ(Posted(true), GetParam().after);
}

// Unposting finds the row that took the change by the same rule, for a change that raised the
// amounts or lowered them, and takes it out: every row of the group is as it was. Two vouchers
// posted together come out one by one.
TEST_P(SplitBalanceRows, UnpostingTakesTheChangeOutOfTheRowThatTookIt) {
  AddRows(GetParam().rows);
  auto rowsOf5101 = [&] {
    auto rows = BalanceRows(ledger);
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const std::string& row) { return row.rfind("5101 ", 0) != 0; }),
               rows.end());
    return rows;
  };
  const auto before = rowsOf5101();
  const ledger::VoucherKey first{"02", "20040100000001"}, second{"02", "20040100000002"};
  auto gateway = testsupport::OpenLedgerGateway(ledger.path());
  testsupport::UnorderedGateway unordered(*gateway);
  for (const char* amount : {"10", "-10"}) {
    for (const bool turned : {false, true}) {
      SCOPED_TRACE(std::string(amount) + (turned ? ", the rows turned round" : ""));
      host::Gateway& db = turned ? static_cast<host::Gateway&>(unordered) : *gateway;
      ledger.Exec("delete from KJSNDB");
      ledger.Exec("delete from KJSNDA");
      for (const auto& key : {first, second})
        AddVoucher(ledger, key.type, key.number, "20040110",
                   {{.account = "5101", .direction = 1, .local = amount, .quantity = "2"},
                    {.account = "3131", .direction = -1, .local = amount}});
      ledger.Exec("update KJSNDA set NDA007 = " + std::string(amount) + ", NDA008 = " + amount);

      ledger::PostPeriod(db, "200401", {"poster", "20040201"});
      const auto posted = rowsOf5101();
      ledger::UnpostVoucher(db, second);
      ledger::UnpostVoucher(db, first);
      EXPECT_EQ(rowsOf5101(), before);
      ledger::PostVoucher(db, first, {"poster", "20040201"});
      ledger::PostVoucher(db, second, {"poster", "20040201"});
      EXPECT_EQ(rowsOf5101(), posted) << "posted one by one as together";
      ledger::UnpostVoucher(db, first);
      ledger::UnpostVoucher(db, second);
      EXPECT_EQ(rowsOf5101(), before) << "unposted in the order they were posted";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ledgers, SplitBalanceRows,
    ::testing::Values(
        // The row with the codes written as posting writes them, not the one with a NULL.
        Split{"TwoRowsOneWithANullCode",
              {"'RMB', NULL, '', '', '', '', 5, 0, 5, 0, 1, 0",
               "'RMB', '', '', '', '', '', 9, 0, 9, 0, 0, 0"},
              {"5101 2004 01 RMB      | 19 0 19 0 2 0", "5101 2004 01 RMB NULL     | 5 0 5 0 1 0"}},
        // The change raises the amounts: the row with the largest takes it.
        Split{"TwoRowsWithTheSameCodes",
              {"'RMB', '', '', '', '', '', 5, 0, 5, 0, 0, 0",
               "'RMB', '', '', '', '', '', 3, 1, 3, 1, 0, 0"},
              {"5101 2004 01 RMB      | 15 0 15 0 2 0", "5101 2004 01 RMB      | 3 1 3 1 0 0"}},
        Split{"ThreeRowsWithTheSameCodes",
              {"'RMB', '', '', '', '', '', 5, 1, 5, 1, 0, 0",
               "'RMB', '', '', '', '', '', 7, 0, 7, 0, 0, 0",
               "'RMB', '', '', '', '', '', 5, 0, 5, 0, 0, 0"},
              {"5101 2004 01 RMB      | 17 0 17 0 2 0", "5101 2004 01 RMB      | 5 0 5 0 0 0",
               "5101 2004 01 RMB      | 5 1 5 1 0 0"}},
        // Only a quantity tells them apart, or nothing at all.
        Split{"ThreeRowsAlikeButForAQuantity",
              {"'RMB', '', '', '', '', '', 4, 0, 4, 0, 1.5, 0",
               "'RMB', '', '', '', '', '', 4, 0, 4, 0, 0.5, 0",
               "'RMB', '', '', '', '', '', 4, 0, 4, 0, 1, 0"},
              {"5101 2004 01 RMB      | 14 0 14 0 3.5 0", "5101 2004 01 RMB      | 4 0 4 0 0.5 0",
               "5101 2004 01 RMB      | 4 0 4 0 1 0"}},
        Split{"ThreeRowsAlike",
              {"'RMB', '', '', '', '', '', 2, 0, 2, 0, 0, 0",
               "'RMB', '', '', '', '', '', 2, 0, 2, 0, 0, 0",
               "'RMB', '', '', '', '', '', 2, 0, 2, 0, 0, 0"},
              {"5101 2004 01 RMB      | 12 0 12 0 2 0", "5101 2004 01 RMB      | 2 0 2 0 0 0",
               "5101 2004 01 RMB      | 2 0 2 0 0 0"}},
        // A row without a number where posting adds is left alone, even with smaller amounts.
        Split{"ThreeRowsOneWithoutAQuantity",
              {"'RMB', '', '', '', '', '', 1, 0, 1, 0, NULL, 0",
               "'RMB', '', '', '', '', '', 4, 0, 4, 0, 0, 0",
               "'RMB', NULL, NULL, NULL, NULL, NULL, 4, 0, 4, 0, 0, 0"},
              {"5101 2004 01 RMB      | 1 0 1 0 NULL 0", "5101 2004 01 RMB      | 14 0 14 0 2 0",
               "5101 2004 01 RMB NULL NULL NULL NULL NULL | 4 0 4 0 0 0"}},
        Split{"TwoRowsOneWithoutAnAmount",
              {"'RMB', '', '', '', '', '', NULL, 0, 0, 0, 0, 0",
               "'RMB', NULL, '', '', '', '', 8, 0, 8, 0, 0, 0"},
              {"5101 2004 01 RMB      | NULL 0 0 0 0 0",
               "5101 2004 01 RMB NULL     | 18 0 18 0 2 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Balance rows of a ledger whose KJSNFA has a column of another tool's.
class SplitBalanceRowsOfAnotherTool : public SplitBalanceRows {
 protected:
  void SetUp() override {
    SplitBalanceRows::SetUp();
    ledger.Exec("alter table KJSNFA add column NFA950 varchar(8)");
  }
};

TEST_F(SplitBalanceRowsOfAnotherTool, KeepTheirOtherColumns) {
  AddRows({"'RMB', '', '', '', '', '', 5, 0, 5, 0, 0, 0",
           "'RMB', '', '', '', '', '', 3, 0, 3, 0, 0, 0"});
  ledger.Exec("update KJSNFA set NFA950 = 'kept5' where NFA011 = 5");
  ledger.Exec("update KJSNFA set NFA950 = 'kept3' where NFA011 = 3");
  EXPECT_EQ(Posted(), (std::vector<std::string>{"5101 2004 01 RMB      | 15 0 15 0 2 0",
                                                "5101 2004 01 RMB      | 3 0 3 0 0 0"}));
  auto rows = ledger.db().query("select NFA950 from KJSNFA where NFA001 = '5101' order by NFA011");
  std::vector<std::string> kept;
  while (rows->next()) kept.push_back(host::ValueText(rows->value(0)));
  EXPECT_EQ(kept, (std::vector<std::string>{"kept3", "kept5"}));
}

// Rows alike in every column posting knows could differ in the other: which to change is not
// known, and the posting is refused with the group named.
TEST_F(SplitBalanceRowsOfAnotherTool, AlikeInEveryColumnPostingKnowsAreRefused) {
  AddRows({"'RMB', '', '', '', '', '', 2, 0, 2, 0, 0, 0",
           "'RMB', '', '', '', '', '', 2, 0, 2, 0, 0, 0"});
  const std::string before = ledger.Dump();
  try {
    Posted();
    FAIL() << "posted";
  } catch (const host::RefusedError& error) {
    EXPECT_NE(std::string(error.what())
                  .find("The ledger holds 2 balance rows of account 5101 in 200401 (currency "
                        "RMB, employee -, department -, customer -, supplier -, project -) with "
                        "the same codes and amounts"),
              std::string::npos)
        << error.what();
  }
  ledger.Exec("delete from KJSNDB");
  ledger.Exec("delete from KJSNDA");
  EXPECT_EQ(ledger.Dump(), before);
}

}  // namespace
}  // namespace ledgertest
