// The carry-forward's rules on a real ledger, by the run's backend: quantities as the balances
// give them and prices rounded to the price decimals, a very large quantity that posts, a
// profit account that the chart does not hold, and balances below a cent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MessageCodes.h"
#include "host/Errors.h"
#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"
#include "support/OdbcBackend.h"
#include "support/VolhostProcess.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace volda28 {
namespace {

using testsupport::LedgerFixture;
using testsupport::LedgerSession;

constexpr const char* kNumber = "20040100000001";  // the first voucher of type 02 in 2004/01

// A company with a profit account that keeps quantities (4103), an income account (6001),
// a cost account with quantities (6401) and an expense account (6603), all carried to 4103.
class CarryForwardRules : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::TestApp();
    ledger.AddAccount({.code = "4103", .accountClass = "4", .carryForward = "F", .quantity = "T"});
    ledger.AddAccount({.code = "6001", .profitAccount = "4103"});
    ledger.AddAccount(
        {.code = "6401", .profitAccount = "4103", .normalDirection = 1, .quantity = "T"});
    ledger.AddAccount(
        {.code = "6603", .profitAccount = "4103", .normalDirection = 1, .department = "T"});
  }

  // volhost on this ledger by the run's backend.
  testsupport::ProcessResult Volhost(std::vector<std::string> args) {
    const std::vector<std::string> where = testsupport::VolhostLedgerArgs(ledger.path());
    args.insert(args.begin() + 1, where.begin(), where.end());
    return testsupport::RunVolhost(args);
  }
  testsupport::ProcessResult RunUnattended() {
    return Volhost({"run", "VOLDA28", "--receive", "_Parent=CLI", "--receive",
                    "_ParamValue1=20040131", "--headless"});
  }

  // The last line on standard error: the run's outcome.
  static std::string OutcomeLine(const std::string& err) {
    std::string text = err;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.find_last_of('\n') + 1);
  }

  testsupport::VoucherLine LineOn(const std::string& account) {
    for (const auto& line : ledger.Lines("02", kNumber))
      if (line.account == account) return line;
    ADD_FAILURE() << "no line on " << account;
    return {};
  }

  LedgerFixture ledger;
};

// Worked out by hand: NDB009 / quantity, half away from zero at CAA011 places; the quantity
// keeps its five or six decimals, on the P&L line and on the counter-line of 4103.
struct PriceCase {
  const char* name;
  double debit;     // of 6401, or a credit when negative
  double quantity;  // debit quantity, or credit quantity when the amount is a credit
  int decimals;
  double price;
};

void PrintTo(const PriceCase& c, std::ostream* out) { *out << c.name; }

class QuantitiesAndPrices : public CarryForwardRules,
                            public ::testing::WithParamInterface<PriceCase> {};

TEST_P(QuantitiesAndPrices, AsTheBalanceGivesThemAndRoundedToThePriceDecimals) {
  const PriceCase& c = GetParam();
  ledger.SetParameter(7, "CAA011", std::to_string(c.decimals));
  if (c.debit > 0)
    ledger.AddBalance({.account = "6401", .debit = c.debit, .quantityDebit = c.quantity});
  else
    ledger.AddBalance({.account = "6401", .credit = -c.debit, .quantityCredit = c.quantity});
  {
    LedgerSession run(ledger);
    testsupport::RunUnattended(run, "20040131");
  }
  const double quantity = c.debit > 0 ? c.quantity : -c.quantity;
  const testsupport::VoucherLine pl = LineOn("6401");
  EXPECT_EQ(pl.quantity, quantity);
  EXPECT_EQ(pl.price, c.price);
  // A merged counter-line keeps no quantity or price of its own.
  const testsupport::VoucherLine counter = LineOn("4103");
  EXPECT_EQ(counter.quantity, 0);
  EXPECT_EQ(counter.price, 0);
  ledger.ExpectBalanced("02", kNumber);
}

// 1000 / 2.33333 = 428.57204081720..., 2686 / 27.923456 = 96.19153159265...,
// 750.25 / 0.000123 = 6099593.49593495934...
const PriceCase kPriceCases[] = {
    {"five_decimals_0", 1000, 2.33333, 0, 429},
    {"five_decimals_2", 1000, 2.33333, 2, 428.57},
    {"five_decimals_4", 1000, 2.33333, 4, 428.572},
    {"five_decimals_6", 1000, 2.33333, 6, 428.572041},
    {"five_decimals_8", 1000, 2.33333, 8, 428.57204082},
    {"six_decimals_0", 2686, 27.923456, 0, 96},
    {"six_decimals_2", 2686, 27.923456, 2, 96.19},
    {"six_decimals_4", 2686, 27.923456, 4, 96.1915},
    {"six_decimals_6", 2686, 27.923456, 6, 96.191532},
    {"six_decimals_8", 2686, 27.923456, 8, 96.19153159},
    {"credit_six_decimals_0", -750.25, 0.000123, 0, 6099593},
    {"credit_six_decimals_2", -750.25, 0.000123, 2, 6099593.5},
    {"credit_six_decimals_4", -750.25, 0.000123, 4, 6099593.4959},
    {"credit_six_decimals_6", -750.25, 0.000123, 6, 6099593.495935},
    {"credit_six_decimals_8", -750.25, 0.000123, 8, 6099593.49593496},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuantitiesAndPrices, ::testing::ValuesIn(kPriceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 10^15 does not fit an exact decimal of four places; as a Float it is carried forward, posted
// and leaves nothing to carry.
TEST_F(CarryForwardRules, AVeryLargeQuantityIsCarriedForwardAndPosts) {
  ledger.AddBalance({.account = "6401", .debit = 5000, .quantityDebit = 1e15});
  const auto run = RunUnattended();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(LineOn("6401").quantity, 1e15);
  EXPECT_EQ(LineOn("6401").price, 0);  // 5000 / 10^15 at two places
  EXPECT_EQ(LineOn("4103").quantity, 0);

  const auto post = Volhost({"post", "--period", "200401"});
  ASSERT_EQ(post.exitCode, 0) << post.err;
  auto sums = ledger.db().query(
      "select NFA001, sum(NFA017 - NFA018) from KJSNFA where NFA002 = '2004' group by NFA001 "
      "order by NFA001");
  std::vector<std::pair<std::string, double>> quantities;
  while (sums->next())
    quantities.emplace_back(std::get<std::string>(sums->value(0)),
                            std::get<double>(sums->value(1)));
  EXPECT_EQ(quantities, (std::vector<std::pair<std::string, double>>{{"4103", 0}, {"6401", 0}}));
  const auto again = RunUnattended();
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(OutcomeLine(again.err), "nothing to carry forward: transfer month 2004/01");
}

// A profit account that the chart does not hold, or none at all, would give lines without an
// account: refused before anything is written, naming each account and what it names. An
// account without a balance to carry does not stop the month.
TEST_F(CarryForwardRules, AProfitAccountMissingFromTheChartIsRefused) {
  ledger.AddAccount({.code = "6051", .profitAccount = "9999"});
  ledger.AddAccount({.code = "6111"});
  ledger.AddAccount({.code = "6301", .profitAccount = "8888"});
  ledger.AddBalance({.account = "6001", .credit = 300});
  ledger.AddBalance({.account = "6051", .credit = 100});
  ledger.AddBalance({.account = "6111", .credit = 50, .department = "D1"});
  ledger.AddBalance({.account = "6301", .year = "2003", .period = "12", .credit = 70});
  const std::string before = ledger.Dump();
  {
    LedgerSession run(ledger);
    auto form = testsupport::GenerateAttended(run);
    ASSERT_EQ(run.MessageCodes(), std::vector<std::string>{data::kMsgProfitAccountMissing});
    EXPECT_EQ(run.session().messages()[0].args,
              host::TextList{"6051（本年利润科目 9999）、6111（未设本年利润科目）"});
    EXPECT_TRUE(run.session().errors().empty());
  }
  {
    LedgerSession run(ledger);
    EXPECT_THROW(testsupport::RunUnattended(run, "20040131"), host::RefusedError);
  }
  const auto run = RunUnattended();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(OutcomeLine(run.err),
            "refused: P&L accounts name profit accounts (NBA031) that the chart of accounts does "
            "not hold: 6051 names 9999, 6111 names none. Their lines would have no account: set "
            "their profit accounts; no voucher was made");
  EXPECT_EQ(ledger.Dump(), before);

  ledger.Exec("update KJSNBA set NBA031 = '4103' where NBA001 in ('6051', '6111')");
  const auto mended = RunUnattended();
  EXPECT_EQ(mended.exitCode, 0) << mended.err;
  EXPECT_EQ(ledger.Lines("02", kNumber).size(), 4u) << "6301 has nothing to carry in 2004";
}

// Balances whose lines would all carry zero amounts and quantities make no voucher, run after
// run; they are named so that someone can clear them by hand.
TEST_F(CarryForwardRules, BalancesBelowACentMakeNoVoucherAndAreNamed) {
  ledger.AddBalance({.account = "6603", .debit = 0.0049});
  ledger.AddBalance({.account = "6603",
                     .debit = 0.0032,
                     .currency = "USD",
                     .foreignDebit = 0.0004,
                     .department = "D1"});
  const std::string before = ledger.Dump();
  {
    LedgerSession run(ledger);
    auto form = testsupport::GenerateAttended(run);
    ASSERT_EQ(run.MessageCodes(), std::vector<std::string>{data::kMsgLeftBelowACent});
    const std::string named = run.session().messages()[0].args.at(0);
    EXPECT_NE(named.find("6603 RMB 0.0049"), std::string::npos) << named;
    EXPECT_NE(named.find("6603 USD 0.0032（外币 0.0004，部门 D1）"), std::string::npos) << named;
    EXPECT_TRUE(form->LastOutcome().vouchers.empty());
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto run = RunUnattended();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string outcome = OutcomeLine(run.err);
    EXPECT_EQ(outcome.rfind("nothing to carry forward: transfer month 2004/01; left below a cent, "
                            "to clear by hand: ",
                            0),
              0u)
        << outcome;
    EXPECT_NE(outcome.find("6603 RMB 0.0049"), std::string::npos) << outcome;
    EXPECT_NE(outcome.find("6603 USD 0.0032 foreign 0.0004 department D1"), std::string::npos)
        << outcome;
  }
  EXPECT_EQ(ledger.Dump(), before);
}

// A balance row that leaves a line with something on it keeps today's voucher: a quantity
// below a cent's amount, or a zero pair beside a balance that is carried.
TEST_F(CarryForwardRules, ABalanceWithSomethingToCarryStillMakesItsVoucher) {
  ledger.AddBalance({.account = "6401", .debit = 0.004, .quantityDebit = 2});
  {
    LedgerSession run(ledger);
    testsupport::RunUnattended(run, "20040131");
    EXPECT_TRUE(run.session().reports().at(0).leftBelowACent.empty());
  }
  EXPECT_EQ(LineOn("6401").local, 0);
  EXPECT_EQ(LineOn("6401").quantity, 2);
  EXPECT_EQ(LineOn("4103").quantity, 0);

  ledger.Exec("delete from KJSNDB");
  ledger.Exec("delete from KJSNDA");
  ledger.Exec("delete from KJSNFA");
  ledger.AddBalance({.account = "6603", .debit = 0.0049});
  ledger.AddBalance({.account = "6001", .credit = 100});
  LedgerSession run(ledger);
  testsupport::GenerateAttended(run);
  EXPECT_EQ(run.MessageCodes(), std::vector<std::string>{data::kMsgVoucherMade});
  EXPECT_EQ(ledger.Lines("02", kNumber).size(), 4u) << "the zero pair of 6603 stays";
  ledger.ExpectBalanced("02", kNumber);
}

}  // namespace
}  // namespace volda28
