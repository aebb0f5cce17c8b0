// The P&L line and counter-line of a balance row: direction, amounts, rate, quantity, price
// and what the profit account keeps.
#include <gtest/gtest.h>

#include <limits>
#include <variant>

#include "generation/LineRules.h"
#include "generation/VoucherRows.h"

namespace volda28 {
namespace {

host::Decimal D(double value) { return host::Decimal::FromDouble(value); }

// An income account (credit-normal) carried to a profit account that keeps nothing.
BalanceRow IncomeRow(double local) {
  BalanceRow row;
  row.AMOUNTBB = D(local);
  row.AMOUNTYB = D(local);
  row.NFA001 = "5101";
  row.NFA004 = "RMB";
  row.ANBA008 = -1;
  row.BNBA001 = "3131";
  return row;
}

LineOptions Options(bool reverseBySign) {
  LineOptions options;
  options.reverseBySign = reverseBySign;
  options.localCurrency = "RMB";
  options.priceDecimals = 2;
  options.rateDecimals = 4;
  return options;
}

struct DirectionCase {
  const char* name;
  bool reverseBySign;
  int normalDirection;  // ANBA008
  double local;         // AMOUNTBB (= AMOUNTYB)
  int plDirection;
  double plAmount;
};

class DirectionAndAmount : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(DirectionAndAmount, CounterLineMirrorsTheProfitAndLossLine) {
  const DirectionCase& c = GetParam();
  BalanceRow row = IncomeRow(c.local);
  row.ANBA008 = c.normalDirection;
  const WorkLine pl = BuildProfitAndLossLine(row, Options(c.reverseBySign), 1, "01", "N1");
  const WorkLine counter = BuildCounterLine(pl, row, Options(c.reverseBySign));
  EXPECT_EQ(pl.NDB006, c.plDirection);
  EXPECT_EQ(pl.NDB009, D(c.plAmount));
  EXPECT_EQ(pl.NDB010, D(c.plAmount));
  EXPECT_EQ(pl.NDB008, D(1));
  EXPECT_EQ(counter.NDB006, -c.plDirection);
  EXPECT_EQ(counter.NDB009, D(c.plAmount));
  EXPECT_EQ(counter.NDB010, D(c.plAmount));
  EXPECT_EQ(pl.NDB005, "5101");
  EXPECT_EQ(counter.NDB005, "3131");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DirectionAndAmount,
    ::testing::Values(DirectionCase{"BySignDebitBalance", true, -1, 1500, -1, 1500},
                      DirectionCase{"BySignCreditBalance", true, -1, -300, 1, 300},
                      DirectionCase{"BySignZeroIsDebit", true, 1, 0, 1, 0},
                      DirectionCase{"ByNormalSideCreditAccount", false, -1, -2000, 1, 2000},
                      // A balance on the unusual side gives a negative amount.
                      DirectionCase{"ByNormalSideUnusualBalance", false, 1, -300, -1, -300},
                      DirectionCase{"AmountsRoundToCents", true, -1, 1234.567, -1, 1234.57},
                      DirectionCase{"HalfCentRoundsAwayFromZero", false, -1, -1234.565, 1,
                                    1234.57}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RateRule, LocalPerUnitOfTheRowsCurrencyRoundedToRateDecimals) {
  BalanceRow row = IncomeRow(-6827.5);
  row.AMOUNTYB = D(-1000);
  row.NFA004 = "USD";
  const WorkLine pl = BuildProfitAndLossLine(row, Options(false), 1, "01", "N1");
  EXPECT_EQ(pl.NDB008, D(6.8275));
  EXPECT_EQ(pl.NDB009, D(1000));
  EXPECT_EQ(pl.NDB010, D(6827.5));

  LineOptions twoDecimals = Options(false);
  twoDecimals.rateDecimals = 2;
  EXPECT_EQ(BuildProfitAndLossLine(row, twoDecimals, 1, "01", "N1").NDB008, D(6.83));

  row.AMOUNTYB = D(0);
  EXPECT_EQ(BuildProfitAndLossLine(row, Options(false), 1, "01", "N1").NDB008, D(1));
}

TEST(CounterLine, ProfitAccountWithoutCurrencyTakesLocalCurrencyAndAmount) {
  BalanceRow row = IncomeRow(-6827.5);
  row.AMOUNTYB = D(-1000);
  row.NFA004 = "USD";
  const WorkLine pl = BuildProfitAndLossLine(row, Options(false), 1, "01", "N1");
  const WorkLine counter = BuildCounterLine(pl, row, Options(false));
  EXPECT_EQ(counter.NDB007, "RMB");
  EXPECT_EQ(counter.NDB008, D(1));
  EXPECT_EQ(counter.NDB009, D(6827.5));
  EXPECT_EQ(counter.NDB010, D(6827.5));

  row.BNBA013 = "T";
  const WorkLine keeping = BuildCounterLine(pl, row, Options(false));
  EXPECT_EQ(keeping.NDB007, "USD");
  EXPECT_EQ(keeping.NDB008, D(6.8275));
  EXPECT_EQ(keeping.NDB009, D(1000));
  EXPECT_EQ(keeping.NDB010, D(6827.5));
}

struct QuantityCase {
  const char* name;
  const char* plFlag;       // ANBA015
  const char* counterFlag;  // BNBA015
  double num;
  double plForeign;  // the P&L line's NDB009 (chkType unticked, debit-normal account)
  double plQuantity;
  double plPrice;
  double counterQuantity;
};

class QuantityAndPrice : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(QuantityAndPrice, QuantitySignFollowsTheLinesOwnAmount) {
  const QuantityCase& c = GetParam();
  BalanceRow row = IncomeRow(c.plForeign);
  row.ANBA008 = 1;
  row.NUM = D(c.num);
  row.ANBA015 = c.plFlag;
  row.BNBA015 = c.counterFlag;
  row.BNBA013 = "T";  // the counter-line keeps the P&L line's NDB009
  const WorkLine pl = BuildProfitAndLossLine(row, Options(false), 1, "01", "N1");
  const WorkLine counter = BuildCounterLine(pl, row, Options(false));
  EXPECT_EQ(pl.NDB014, D(c.plQuantity));
  EXPECT_EQ(pl.NDB015, D(c.plPrice));
  EXPECT_EQ(counter.NDB014, D(c.counterQuantity));
  EXPECT_EQ(counter.NDB015, pl.NDB015) << "the price is carried over, not worked out";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, QuantityAndPrice,
    ::testing::Values(QuantityCase{"Positive", "T", "", -12, 600, 12, 50, 0},
                      QuantityCase{"NegativeAmount", "T", "", -12, -600, -12, 50, 0},
                      QuantityCase{"NoQuantityAccounting", "F", "", -12, 600, 0, 0, 0},
                      QuantityCase{"LowerCaseFlagIsNotSet", "t", "", -12, 600, 0, 0, 0},
                      QuantityCase{"ZeroQuantity", "T", "", 0, 600, 0, 0, 0},
                      QuantityCase{"PriceRounded", "T", "", 7, 100, 7, 14.29, 0},
                      QuantityCase{"ProfitAccountKeepsQuantity", "T", "T", 12, 600, 12, 50, 12},
                      QuantityCase{"ProfitAccountOnly", "F", "T", -12, -600, 0, 0, -12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CounterLine, CounterQuantityUsesItsOwnLocalAmountWithoutCurrency) {
  // Foreign amount positive, local negative: without currency accounting the counter-line's
  // NDB009 becomes the local amount, and its quantity takes that sign.
  BalanceRow row = IncomeRow(-100);
  row.ANBA008 = 1;
  row.AMOUNTYB = D(20);
  row.NUM = D(5);
  row.BNBA015 = "T";
  const WorkLine pl = BuildProfitAndLossLine(row, Options(false), 1, "01", "N1");
  const WorkLine counter = BuildCounterLine(pl, row, Options(false));
  EXPECT_EQ(counter.NDB009, D(-100));
  EXPECT_EQ(counter.NDB014, D(-5));
}

TEST(CounterLine, KeepsOnlyTheAuxiliaryCodesTheProfitAccountCarries) {
  BalanceRow row = IncomeRow(-100);
  row.NFA005 = "E1";
  row.NFA006 = "D1";
  row.NFA007 = "C1";
  row.NFA008 = "S1";
  row.NFA009 = "P1";
  row.BNBA012 = "T";     // departments
  row.BNBA017 = "F";     // no customers
  row.BNBA019 = "T";     // suppliers
  row.BNBA018 = "";      // no employees
  row.BNBA023 = "PROJ";  // a project item other than "T": no project codes
  const WorkLine pl = BuildProfitAndLossLine(row, Options(false), 1, "01", "N1");
  EXPECT_EQ(pl.NDB011, "D1");
  EXPECT_EQ(pl.NDB012, "C1");
  EXPECT_EQ(pl.NDB013, "S1");
  EXPECT_EQ(pl.NDB016, "P1");
  EXPECT_EQ(pl.NDB027, "E1");
  const WorkLine counter = BuildCounterLine(pl, row, Options(false));
  EXPECT_EQ(counter.NDB011, "D1");
  EXPECT_EQ(counter.NDB012, "");
  EXPECT_EQ(counter.NDB013, "S1");
  EXPECT_EQ(counter.NDB016, "");
  EXPECT_EQ(counter.NDB027, "");

  row.BNBA017 = row.BNBA018 = row.BNBA023 = "T";
  const WorkLine all = BuildCounterLine(pl, row, Options(false));
  EXPECT_EQ(all.NDB012, "C1");
  EXPECT_EQ(all.NDB016, "P1");
  EXPECT_EQ(all.NDB027, "E1");
}

TEST(CounterLine, MissingProfitAccountGivesAnEmptyAccountInLocalCurrency) {
  BalanceRow row = IncomeRow(-500);
  row.NFA004 = "USD";
  row.AMOUNTYB = D(-80);
  row.NFA006 = "D1";
  row.NUM = D(3);
  row.ANBA015 = "T";
  row.BNBA001.clear();
  const WorkLine pl = BuildProfitAndLossLine(row, Options(false), 1, "01", "N1");
  const WorkLine counter = BuildCounterLine(pl, row, Options(false));
  EXPECT_EQ(counter.NDB005, "");
  EXPECT_EQ(counter.NDB007, "RMB");
  EXPECT_EQ(counter.NDB008, D(1));
  EXPECT_EQ(counter.NDB009, counter.NDB010);
  EXPECT_EQ(counter.NDB011, "");
  EXPECT_EQ(counter.NDB014, D(0));
}

TEST(WorkLineNumbers, PairsAreNumberedInSequenceAndMarkTheirOrigin) {
  std::vector<std::pair<std::string, std::string>> numbers;  // NDB003, NDB028
  int counter = 1;
  for (int k = 0; k < 3; ++k) {
    const BalanceRow row = IncomeRow(-100.0 * (k + 1));
    const WorkLine pl = BuildProfitAndLossLine(row, Options(false), counter, "01", "N1");
    const WorkLine back = BuildCounterLine(pl, row, Options(false));
    counter += 2;
    for (const WorkLine* line : {&pl, &back}) numbers.emplace_back(line->NDB003, line->NDB028);
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"001", "1"}, {"002", "2"}, {"003", "3"}, {"004", "2"}, {"005", "5"}, {"006", "2"}};
  EXPECT_EQ(numbers, expected);
}

// A line number has at least three digits, zero-padded, and more when it needs them.
TEST(WorkLineNumbers, TextHasAtLeastThreeDigits) {
  const std::pair<int, const char*> cases[] = {
      {0, "000"},
      {7, "007"},
      {42, "042"},
      {999, "999"},
      {1000, "1000"},
      {123456, "123456"},
      {-5, "-005"},
      {std::numeric_limits<int>::max(), "2147483647"},
      {std::numeric_limits<int>::min(), "-2147483648"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(LineNumberText(number), text) << number;
}

}  // namespace
}  // namespace volda28
