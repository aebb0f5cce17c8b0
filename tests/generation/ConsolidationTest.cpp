// Generations on a real ledger: the voucher's lines merged and numbered, its totals, the
// voucher number, and the messages of an attended run.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"

// The cases name only what differs from an account's or a balance's defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace volda28 {
namespace {

using testsupport::Account;
using testsupport::Balance;
using testsupport::LedgerFixture;
using testsupport::LedgerSession;
using testsupport::PageTwo;
using testsupport::VoucherLine;

// Runs attended generations on a ledger that starts with only the profit account 3131 and checks
// the single voucher each one makes. A test adds accounts and balances, opens a LedgerSession,
// generates, and then reads the result through OnlyVoucher, which also checks that it balances and
// remembers its number. One test follows a plain run in detail down to header and message; the
// parameterized one takes a table of ledgers and expected lines, which together show when
// counter-lines merge and which balances are carried at all.
class Consolidation : public ::testing::Test {
 protected:
  void SetUp() override {
    ledger.AddAccount(
        {.code = "3131", .name = "本年利润", .accountClass = "3", .carryForward = "F"});
  }

  // The lines of the one voucher the generation made.
  std::vector<VoucherLine> OnlyVoucher() {
    // Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. With no voucher the result is empty, so callers must assert the
    // line count before they index. With several, the first is still read, after the failure has
    // been recorded.
    const auto numbers = ledger.VoucherNumbers("02");
    EXPECT_EQ(numbers.size(), 1u);
    if (numbers.empty()) return {};
    number = numbers[0];
    ledger.ExpectBalanced("02", number);
    return ledger.Lines("02", number);
  }

  LedgerFixture ledger;
  // Empty until OnlyVoucher has found a voucher, so read it only after that call.
  std::string number;
};

TEST_F(Consolidation, TwoIncomeAccountsToOneProfitAccount) {
  ledger.AddAccount({.code = "5101", .name = "主营业务收入", .profitAccount = "3131"});
  ledger.AddAccount({.code = "5102", .name = "其他业务收入", .profitAccount = "3131"});
  // 5102 is added before 5101 to show that the lines follow the account code and not the order of
  // the balances. The two rows of 5101, 1200 and 800, are summed into one line of 2000, and the
  // counter-line takes 2000 + 500 = 2500.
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
  // In the local currency the foreign amount repeats the local one.
  EXPECT_DOUBLE_EQ(lines[2].foreign, 2500);
  for (const auto& line : lines) EXPECT_EQ(line.summary, "期间损益结转");
  const auto header = ledger.Header("02", number);
  // The total is that of one side, 2500, not of both sides together.
  EXPECT_DOUBLE_EQ(header.total1, 2500);
  EXPECT_EQ(header.date, "20040131");
  EXPECT_EQ(header.user, "U01");
  EXPECT_EQ(header.nda015, "R");

  ASSERT_EQ(run.session().messages().size(), 1u);
  EXPECT_EQ(run.session().messages()[0].code, "320101002");
  EXPECT_EQ(run.session().messages()[0].args, (host::TextList{"转账凭证-20040100000001"}));
  EXPECT_TRUE(run.session().partnerCalls().empty()) << "VOLDA09 only for a calling module";
}

// One expected voucher line, in line order.
struct Expected {
  std::string account;
  int direction;
  double local;
  // Since any negative value means "same as local", a negative foreign amount can be expected only
  // where it equals the local one, as on the -500 line of OppositeAmountsMergeToZero.
  double foreign = -1;  // -1: the same as local
  std::string currency = "RMB";
  double rate = 1;
  double quantity = 0;
  double price = 0;
  std::string department = "";
};

struct MergeCase {
  const char* name;
  std::vector<Account> accounts;  // besides 3131, the profit account that keeps nothing
  std::vector<Balance> balances;
  bool reverseBySign;
  // To be listed in voucher order, direction 1 before -1 and then by account, because direction
  // and account are checked position by position. Lines that agree in both may be listed in either
  // order.
  std::vector<Expected> lines;
};

class Merging : public Consolidation, public ::testing::WithParamInterface<MergeCase> {};

// Compares in two passes: the loop checks numbering and sort order at each position, then the
// sorted keys check every remaining column without depending on how the database orders ties.
TEST_P(Merging, VoucherLinesAsTheBalancesGive) {
  const MergeCase& c = GetParam();
  for (const Account& account : c.accounts) ledger.AddAccount(account);
  for (const Balance& balance : c.balances) ledger.AddBalance(balance);
  LedgerSession run(ledger);
  PageTwo choice;
  choice.reverseBySign = c.reverseBySign;
  auto form = testsupport::GenerateAttended(run, choice);

  const auto lines = OnlyVoucher();
  // Has to stop the test on a mismatch, because the loop indexes c.lines by the positions of the
  // actual lines.
  ASSERT_EQ(lines.size(), c.lines.size());
  // Numbered from 001, debit lines first, then by account; lines that agree in both come in
  // the database's order, so they are compared as a set.
  using Key = std::tuple<int, std::string, double, double, std::string, double, double, double,
                         std::string>;
  std::vector<Key> actual, expected;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Hides the fixture's member of the same name inside the loop. A 64-bit size_t has at most 20
    // digits, so 24 characters hold it with its terminator.
    char number[24];
    std::snprintf(number, sizeof number, "%03zu", i + 1);
    EXPECT_EQ(lines[i].line, number);
    const VoucherLine& l = lines[i];
    const Expected& e = c.lines[i];
    EXPECT_EQ(std::make_pair(l.direction, l.account), std::make_pair(e.direction, e.account))
        << "line " << number;
    // The direction is negated on both sides, which leaves equality alone but sorts debit lines (1
    // becomes -1) first, so a failure prints in voucher order. The tuples compare doubles exactly,
    // so the amounts, rates and prices in the table must be the precise values, not
    // approximations.
    actual.emplace_back(-l.direction, l.account, l.local, l.foreign, l.currency, l.rate, l.quantity,
                        l.price, l.department);
    expected.emplace_back(-e.direction, e.account, e.local, e.foreign < 0 ? e.local : e.foreign,
                          e.currency, e.rate, e.quantity, e.price, e.department);
  }
  std::sort(actual.begin(), actual.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(actual, expected);
}

Account Income(const char* code, const char* profit = "3131") {
  return {.code = code, .name = code, .profitAccount = profit};
}
// With normal direction 1 a debit balance is cleared on the credit side: 300 on 5401 gives a P&L
// line of 300 with direction -1 and a counter-line of 300 with direction 1.
Account Expense(const char* code) {
  return {.code = code, .name = code, .profitAccount = "3131", .normalDirection = 1};
}
// Works on its own copy, so it can wrap Income or Expense inside the table. With the flag the line
// keeps its quantity and gets a price of amount over quantity, such as 600 / 12 = 50.
Account WithQuantity(Account account) {
  account.quantity = "T";
  return account;
}
// The carry-forward flag "F" keeps the account itself out of the transfer, as it does for 5104 in
// the last case. Passing "T" as currencyFlag lets counter-lines keep currency, foreign amount and
// rate; without it a USD balance of 6827.5 arrives as 6827.5 RMB at rate 1.
Account Profit(const char* code, const char* currencyFlag = "") {
  return {.code = code,
          .name = code,
          .accountClass = "3",
          .carryForward = "F",
          .foreignCurrency = currencyFlag};
}

// Counter-lines merge only when the columns they carry agree: 6827.5 / 1000 = 6.8275 and 6800 /
// 1000 = 6.8 stay two lines on 3133, while 100 + 200 + 300 become 600 on 3131, which keeps neither
// department nor currency. In the last case 5102 nets to 0.40 - (0.10 + 0.30) = 0 and drops out
// despite its foreign debit of 5. 5103, 5104 and 5105 are excluded by their account settings, but
// 5106 is carried, hence 100 + 10 = 110.
INSTANTIATE_TEST_SUITE_P(
    Cases, Merging,
    ::testing::Values(
        MergeCase{"TwoProfitAccountsKeepFourLines",
                  {Income("5101"), Income("5102", "3132"), Profit("3132")},
                  {{.account = "5101", .credit = 2000}, {.account = "5102", .credit = 500}},
                  false,
                  {{"5101", 1, 2000}, {"5102", 1, 500}, {"3131", -1, 2000}, {"3132", -1, 500}}},
        // chkType ticked, one balance on each side: the two counter-lines on 3131 stay apart,
        // the debit one among the debit lines.
        MergeCase{"OppositeDirectionsStayApart",
                  {Income("5101"), Expense("5401")},
                  {{.account = "5101", .credit = 1000}, {.account = "5401", .debit = 300}},
                  true,
                  {{"3131", 1, 300}, {"5101", 1, 1000}, {"3131", -1, 1000}, {"5401", -1, 300}}},
        MergeCase{"DifferentRatesStayApart",
                  {Income("5101", "3133"), Income("5102", "3133"), Profit("3133", "T")},
                  {{.account = "5101", .credit = 6827.5, .currency = "USD", .foreignCredit = 1000},
                   {.account = "5102", .credit = 6800, .currency = "USD", .foreignCredit = 1000}},
                  false,
                  {{"5101", 1, 6827.5, 1000, "USD", 6.8275},
                   {"5102", 1, 6800, 1000, "USD", 6.8},
                   {"3133", -1, 6827.5, 1000, "USD", 6.8275},
                   {"3133", -1, 6800, 1000, "USD", 6.8}}},
        // The counter-lines carry their P&L lines' prices, so they stay apart, and read 0.
        MergeCase{"DifferentPricesStayApart",
                  {WithQuantity(Income("5101")), WithQuantity(Income("5102"))},
                  {{.account = "5101", .credit = 600, .quantityCredit = 12},
                   {.account = "5102", .credit = 500, .quantityCredit = 5}},
                  false,
                  {{"5101", 1, 600, -1, "RMB", 1, 12, 50},
                   {"5102", 1, 500, -1, "RMB", 1, 5, 100},
                   {"3131", -1, 600},
                   {"3131", -1, 500}}},
        // An income account with a debit balance: its counter-line of -500 merges with the
        // other's 500 into a line of 0 that is still written.
        MergeCase{"OppositeAmountsMergeToZero",
                  {Income("5101"), Income("5102")},
                  {{.account = "5101", .credit = 500}, {.account = "5102", .debit = 500}},
                  false,
                  {{"5101", 1, 500}, {"5102", 1, -500}, {"3131", -1, 0}}},
        MergeCase{"ProfitAndLossLinesNeverMerge",
                  {Income("5101")},
                  {{.account = "5101", .credit = 100, .department = "D1"},
                   {.account = "5101", .credit = 200, .department = "D2"},
                   {.account = "5101", .credit = 300, .currency = "USD", .foreignCredit = 50}},
                  false,
                  {{"5101", 1, 300, 50, "USD", 6},
                   {"5101", 1, 100, -1, "RMB", 1, 0, 0, "D1"},
                   {"5101", 1, 200, -1, "RMB", 1, 0, 0, "D2"},
                   {"3131", -1, 600}}},
        MergeCase{"ForeignBalanceToAProfitAccountWithoutCurrency",
                  {Income("5101")},
                  {{.account = "5101", .credit = 6827.5, .currency = "USD", .foreignCredit = 1000}},
                  false,
                  {{"5101", 1, 6827.5, 1000, "USD", 6.8275}, {"3131", -1, 6827.5}}},
        // Periods of the year up to the transfer month count; the rest and the other
        // accounts do not, nor does a group whose local balance sums to 0.
        MergeCase{
            "OnlyTheYearToDateOfCarryForwardAccounts",
            {Income("5101"), Income("5102"),
             Account{.code = "5103", .profitAccount = "3131", .accountClass = "4"},
             Account{.code = "5104", .profitAccount = "3131", .carryForward = "F"},
             Account{.code = "5105", .profitAccount = "3131", .nba010 = "T"},
             Account{.code = "5106", .profitAccount = "3131", .nba009 = "1"}},
            {{.account = "5101", .credit = 100},
             {.account = "5101", .year = "2003", .period = "12", .credit = 1000},
             {.account = "5101", .period = "02", .credit = 1000},
             {.account = "5102", .debit = 0.10, .credit = 0.40},
             {.account = "5102", .debit = 0.30, .credit = 0, .currency = "RMB", .foreignDebit = 5},
             {.account = "5103", .credit = 10},
             {.account = "5104", .credit = 10},
             {.account = "5105", .credit = 10},
             {.account = "5106", .credit = 10}},
            false,
            {{"5101", 1, 100}, {"5106", 1, 10}, {"3131", -1, 110}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace volda28
