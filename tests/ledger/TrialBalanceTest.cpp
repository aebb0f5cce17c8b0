// The trial balance against figures worked out by hand on a small ledger: balances of the year
// before, periods before, in and after the one asked for, one group on several rows, NULL
// codes and a NULL amount, an account the chart lacks and one without a direction. Run on the
// session's connection, natively and through ODBC.
#include <gtest/gtest.h>

#include "host/Decimal.h"
#include "ledger/Periods.h"
#include "ledger/TrialBalance.h"
#include "support/LedgerFixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace ledgertest {
namespace {

using testsupport::LedgerFixture;
using testsupport::LedgerSession;

host::Decimal D(const char* text) { return host::Decimal::Parse(text); }

struct Row {
  const char* account;
  const char* year;
  const char* period;
  const char* debit;
  const char* credit;
};

// Each period's rows balance, as posted vouchers leave them.
class TrialBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ledger.AddAccount({.code = "1001",
                       .name = "库存现金",
                       .normalDirection = 1,
                       .accountClass = "1",
                       .carryForward = "F"});
    ledger.AddAccount({.code = "1002",
                       .name = "银行存款",
                       .normalDirection = 1,
                       .accountClass = "1",
                       .carryForward = "F"});
    ledger.AddAccount({.code = "2202",
                       .name = "应付账款",
                       .normalDirection = -1,
                       .accountClass = "2",
                       .carryForward = "F"});
    ledger.AddAccount({.code = "6001", .name = "主营业务收入", .normalDirection = -1});
    ledger.AddAccount({.code = "6601", .name = "销售费用", .normalDirection = 1});
    ledger.AddAccount({.code = "A100", .name = "字母科目", .normalDirection = 1});
    ledger.Exec("insert into KJSNBA (NBA001, NBA004, NBA008) values ('1221', '其他应收款', NULL)");
    const Row rows[] = {
        {"1001", "2003", "12", "1000", "0"},   {"2202", "2003", "06", "0", "400.10"},
        {"2202", "2003", "12", "0.10", "0"},   {"6001", "2003", "12", "0", "600"},
        {"1001", "2004", "01", "100.10", "0"}, {"6001", "2004", "01", "0", "100.10"},
        {"1001", "2004", "02", "0.20", "0"},   {"1001", "2004", "02", "0.10", "0"},
        {"6001", "2004", "02", "0", "0.30"},   {"6601", "2004", "02", "50", "0"},
        {"1001", "2004", "02", "0", "50"},     {"1001", "2004", "03", "5.00", "1.25"},
        {"6001", "2004", "03", "0", "15.25"},  {"6601", "2004", "03", "1.25", "0"},
        {"1221", "2004", "03", "0", "20"},     {"9999", "2004", "03", "20", "0"},
        {"A100", "2004", "03", "7", "0"},      {"1001", "2004", "04", "999", "0"},
        {"6001", "2004", "04", "0", "999"},    {"1001", "2005", "01", "1", "0"},
        {"6001", "2005", "01", "0", "1"},
    };
    for (const Row& r : rows)
      ledger.Exec(
          "insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008,"
          " NFA009, NFA011, NFA012) values (:NFA001, :NFA002, :NFA003, 'RMB', '', '', '', '',"
          " '', :NFA011, :NFA012)",
          {std::string(r.account), std::string(r.year), std::string(r.period), D(r.debit),
           D(r.credit)});
    // Another row of 1001's March, with NULL codes, and one of 2202 without a debit.
    ledger.Exec(
        "insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012) values"
        " ('1001', '2004', '03', 10.25, 0), ('2202', '2004', '03', NULL, 7)");
  }

  ledger::TrialBalance Read(const std::string& prefix = "") {
    LedgerSession session(ledger);
    const auto march = ledger::ExistingPeriodOfKey(session.gateway(), true, "200403");
    return ledger::ReadTrialBalance(session.gateway(), march, prefix);
  }

  LedgerFixture ledger;
};

// "code name direction | year opening | opening | period | year to date | closing", each pair
// as debit/credit.
std::string Line(const std::string& code, const std::string& name, int direction,
                 const ledger::TrialColumns& c) {
  std::string text = code + " " + name + " " + std::to_string(direction);
  for (const auto* pair : {&c.yearOpening, &c.opening, &c.period, &c.yearToDate, &c.closing})
    text += " | " + pair->debit.ToString() + "/" + pair->credit.ToString();
  return text;
}

TEST_F(TrialBalanceTest, AddsUpEveryPostedRowUpToThePeriod) {
  const auto balance = Read();
  std::vector<std::string> lines;
  for (const auto& a : balance.accounts)
    lines.push_back(Line(a.code, a.name, a.direction, ledger::ColumnsOf(a)));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "1001 库存现金 1 | 1000/0 | 1050.4/0 | 15.25/1.25 | 115.65/51.25 | 1064.4/0",
                       "1221 其他应收款 0 | 0/0 | 0/0 | 0/20 | 0/20 | 0/20",
                       "2202 应付账款 -1 | 0/400 | 0/400 | 0/7 | 0/7 | 0/407",
                       "6001 主营业务收入 -1 | 0/600 | 0/700.4 | 0/15.25 | 0/115.65 | 0/715.65",
                       "6601 销售费用 1 | 0/0 | 50/0 | 1.25/0 | 51.25/0 | 51.25/0",
                       "9999  0 | 0/0 | 0/0 | 20/0 | 20/0 | 20/0",
                       "A100 字母科目 1 | 0/0 | 0/0 | 7/0 | 7/0 | 7/0",
                   }))
      << "1002 has no balance row and is left out";
  EXPECT_EQ(Line("", "", 0, balance.totals),
            "  0 | 1000/1000 | 1100.4/1100.4 | 43.5/43.5 | 193.9/193.9 | 1142.65/1142.65");
  EXPECT_TRUE(balance.totals.Balanced());
}

TEST_F(TrialBalanceTest, APrefixTakesTheCodesThatStartWithItExactly) {
  const struct {
    const char* prefix;
    std::vector<std::string> codes;
  } cases[] = {
      {"1", {"1001", "1221"}},
      {"6", {"6001", "6601"}},
      {"600", {"6001"}},
      {"9999", {"9999"}},
      {"A", {"A100"}},
      {"a", {}},     // not A100: codes are compared as they are written
      {"%", {}},     // a LIKE wildcard is a character like any other
      {"1_01", {}},  // and so is this one
      {"10011", {}},
  };
  for (const auto& c : cases) {
    const auto balance = Read(c.prefix);
    std::vector<std::string> codes;
    for (const auto& a : balance.accounts) codes.push_back(a.code);
    EXPECT_EQ(codes, c.codes) << c.prefix;
    EXPECT_EQ(balance.accountPrefix, c.prefix);
  }
}

TEST_F(TrialBalanceTest, AOneSidedRowLeavesTheTotalsOutOfBalance) {
  ledger.AddBalance({.account = "1001", .period = "02", .debit = 0.01});
  const auto totals = Read().totals;
  EXPECT_FALSE(totals.Balanced());
  EXPECT_EQ(totals.opening.debit - totals.opening.credit, D("0.01"));
  EXPECT_EQ(totals.period.debit, totals.period.credit) << "March itself still balances";
}

// A balance stands in the column of the account's direction, negative when it lies on the
// other side; without a direction, on the side where it lies.
TEST(TrialBalanceColumns, FollowTheAccountsDirection) {
  const struct {
    const char* balance;
    int direction;
    const char* debit;
    const char* credit;
  } cases[] = {
      {"10", 1, "10", "0"}, {"-10", 1, "-10", "0"}, {"-10", -1, "0", "10"}, {"10", -1, "0", "-10"},
      {"10", 0, "10", "0"}, {"-10", 0, "0", "10"},  {"0", -1, "0", "0"},    {"0", 0, "0", "0"},
  };
  for (const auto& c : cases) {
    const auto columns = ledger::BalanceColumns(D(c.balance), c.direction);
    EXPECT_EQ(columns, (ledger::DebitCredit{D(c.debit), D(c.credit)}))
        << c.balance << " " << c.direction;
  }
  EXPECT_EQ(ledger::BalanceSide(0, -1), -1);
  EXPECT_EQ(ledger::BalanceSide(0, 0), 1);
}

}  // namespace
}  // namespace ledgertest
