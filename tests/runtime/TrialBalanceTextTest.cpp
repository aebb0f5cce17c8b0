// The trial balance as text is what a reader checks the books with, so its layout is pinned
// here once: a balance in the column of its account's side, negative against it, the other
// column blank, and the pairs that do not balance named.
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/TrialBalanceText.h"

namespace runtimetest {
namespace {

// Builds a small trial balance in memory, prints it to a string and compares the result with the
// expected text. Sample fills the accounts and sums their columns into the totals itself, and Text
// runs the printer on an in-memory stream. One test checks the complete output without an account
// prefix; the other checks how the heading and closing line change with one.
host::Decimal D(const char* text) { return host::Decimal::Parse(text); }

// The prefix is only recorded on the balance: all three accounts stay whatever it is. They cover a
// debit account (1), a credit account (-1) and one with neither name nor side (0).
ledger::TrialBalance Sample(const std::string& prefix) {
  ledger::TrialBalance balance;
  balance.period = {"2004", "12", "20041201", "20041231"};
  balance.accountPrefix = prefix;
  balance.accounts = {
      {"1001",
       "库存现金",
       1,
       D("1000"),
       D("1050.4"),
       {D("15.25"), D("1.25")},
       {D("115.65"), D("51.25")}},
      {"4103",
       "本年利润",
       -1,
       0,
       0,
       {D("847900.86"), D("50237.53")},
       {D("847900.86"), D("50237.53")}},
      {"9999", "", 0, 0, 0, {0, D("20")}, {0, D("20")}},
  };
  // The printer gets ready-made totals, so they are added here, already split by side.
  for (const auto& account : balance.accounts) balance.totals += ledger::ColumnsOf(account);
  return balance;
}

std::string Text(const ledger::TrialBalance& balance) {
  std::ostringstream out;
  runtime::PrintTrialBalance(balance, out);
  return out.str();
}

TEST(TrialBalanceText, ShowsEachBalanceOnItsSideAndWhatDoesNotBalance) {
  // Closing balances follow from opening and movement: 1001 gives 1,050.40 + 15.25 - 1.25 =
  // 1,064.40. 9999 has side 0 and is printed in the credit columns.
  EXPECT_EQ(Text(Sample("")),
            "科目余额表  期间 200412\n"
            "                            年初余额                  期初余额                  "
            "本期发生                  本年累计                  期末余额\n"
            "科目编码  科目名称         借方         贷方         借方         贷方         借方   "
            "      贷方         借方         贷方         借方         贷方\n"
            "1001      库存现金     1,000.00                  1,050.40                     15.25   "
            "      1.25       115.65        51.25     1,064.40\n"
            "4103      本年利润                      0.00                      0.00   847,900.86   "
            " 50,237.53   847,900.86    50,237.53               -797,663.33\n"
            "9999                       0.00                      0.00                      0.00   "
            "     20.00         0.00        20.00                     20.00\n"
            "合计                   1,000.00         0.00     1,050.40         0.00   847,916.11   "
            " 50,258.78   848,016.51    50,308.78     1,064.40  -797,643.33\n"
            "共 3 个科目，试算不平衡：年初余额 借方 1,000.00 贷方 0.00；期初余额 借方 1,050.40 "
            "贷方 0.00；本期发生 借方 847,916.11 贷方 50,258.78；本年累计 借方 848,016.51 贷方 "
            "50,308.78；期末余额 借方 1,064.40 贷方 -797,643.33\n");
}

TEST(TrialBalanceText, APartOfTheAccountsIsNotChecked) {
  const std::string text = Text(Sample("10"));
  EXPECT_EQ(text.substr(0, text.find('\n')), "科目余额表  期间 200412  科目 10…");
  // Searching from size - 2 skips the final newline, so the substring is the whole last line.
  EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "共 3 个科目\n");
}

}  // namespace
}  // namespace runtimetest
