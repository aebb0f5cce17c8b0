// The P&L line and counter-line of a balance row: direction, amounts, rate, quantity, price
// and what the profit account keeps.
#include <gtest/gtest.h>

#include <limits>
#include <variant>

#include "generation/LineRules.h"
#include "generation/UnitPrice.h"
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
  row.NUM = c.num;
  row.ANBA015 = c.plFlag;
  row.BNBA015 = c.counterFlag;
  row.BNBA013 = "T";  // the counter-line keeps the P&L line's NDB009
  const WorkLine pl = BuildProfitAndLossLine(row, Options(false), 1, "01", "N1");
  const WorkLine counter = BuildCounterLine(pl, row, Options(false));
  EXPECT_EQ(pl.NDB014, c.plQuantity);
  EXPECT_EQ(pl.NDB015, c.plPrice);
  EXPECT_EQ(counter.NDB014, c.counterQuantity);
  EXPECT_EQ(counter.NDB015, pl.NDB015) << "the price is carried over, not worked out";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, QuantityAndPrice,
    ::testing::Values(QuantityCase{"Positive", "T", "", -12, 600, 12, 50, 0},
                      QuantityCase{"NegativeAmount", "T", "", -12, -600, -12, 50, 0},
                      QuantityCase{"NoQuantityAccounting", "F", "", -12, 600, 0, 0, 0},
                      QuantityCase{"LowerCaseFlagIsNotSet", "t", "", -12, 600, 0, 0, 0},
                      QuantityCase{"ZeroQuantity", "T", "", 0, 600, 0, 0, 0},
                      // NDB009 of exactly 0, rounded from a balance below half a cent: the
                      // quantity is positive on both lines, whatever the balance's sign.
                      QuantityCase{"AmountOfZeroGivesAPositiveQuantity", "T", "T", -12, -0.004, 12,
                                   0, 12},
                      QuantityCase{"PriceRounded", "T", "", 7, 100, 7, 14.29, 0},
                      QuantityCase{"ProfitAccountKeepsQuantity", "T", "T", 12, 600, 12, 50, 12},
                      QuantityCase{"ProfitAccountOnly", "F", "T", -12, -600, 0, 0, -12}),
    [](const auto& info) { return std::string(info.param.name); });

// Prices of quantities with five and six decimals, worked out by hand: the P&L line's NDB009
// divided by its quantity, rounded half away from zero to CAA011 places. The quantity is
// carried as the balance gives it.
struct PriceCase {
  const char* amount;  // AMOUNTBB and AMOUNTYB of a debit-normal account: the line's NDB009
  double quantity;     // NUM
  int decimals;        // CAA011
  const char* price;
};

TEST(PriceRule, QuantityAsGivenPriceRoundedToThePriceDecimals) {
  const PriceCase cases[] = {
      // 1000 / 2.33333 = 428.5720408172...
      {"1000.00", 2.33333, 0, "429"},
      {"1000.00", 2.33333, 2, "428.57"},
      {"1000.00", 2.33333, 4, "428.572"},
      {"1000.00", 2.33333, 6, "428.572041"},
      {"1000.00", 2.33333, 8, "428.57204082"},
      // 2686 / 27.923456 = 96.1915315926...
      {"2686.00", 27.923456, 0, "96"},
      {"2686.00", 27.923456, 2, "96.19"},
      {"2686.00", 27.923456, 4, "96.1915"},
      {"2686.00", 27.923456, 6, "96.191532"},
      {"2686.00", 27.923456, 8, "96.19153159"},
      // A credit balance: quantity and amount both negative, the price positive.
      // 750.25 / 0.000123 = 6099593.4959349593...
      {"-750.25", 0.000123, 0, "6099593"},
      {"-750.25", 0.000123, 2, "6099593.5"},
      {"-750.25", 0.000123, 4, "6099593.4959"},
      {"-750.25", 0.000123, 6, "6099593.495935"},
      {"-750.25", 0.000123, 8, "6099593.49593496"},
      // 12345.67 / 98765.4321 = 0.1249999087...
      {"12345.67", 98765.43210, 0, "0"},
      {"12345.67", 98765.43210, 2, "0.12"},
      {"12345.67", 98765.43210, 4, "0.125"},
      {"12345.67", 98765.43210, 6, "0.125"},
      {"12345.67", 98765.43210, 8, "0.12499991"},
      // 6401 of the demo company with 398.33333 in January: 218278.63 / 2243.33333 =
      // 97.3010242...
      {"218278.63", 2243.33333, 6, "97.301024"},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " / " + std::to_string(c.quantity) + " at " +
                 std::to_string(c.decimals));
    BalanceRow row = IncomeRow(0);
    row.AMOUNTBB = row.AMOUNTYB = host::Decimal::Parse(c.amount);
    row.ANBA008 = 1;
    row.ANBA015 = "T";
    row.NUM = c.quantity;
    LineOptions options = Options(false);
    options.priceDecimals = c.decimals;
    const WorkLine pl = BuildProfitAndLossLine(row, options, 1, "01", "N1");
    EXPECT_EQ(pl.NDB014, row.AMOUNTBB.Sign() < 0 ? -c.quantity : c.quantity);
    EXPECT_EQ(pl.NDB015, std::stod(c.price));
    EXPECT_EQ(BuildCounterLine(pl, row, options).NDB015, pl.NDB015);
  }
}

// The quotient is exact: a binary division would round 1.005 down and lose the tie.
TEST(PriceRule, TiesRoundAwayFromZeroAndLimitsHold) {
  struct Case {
    const char* amount;
    double quantity;
    int decimals;
    double price;
  };
  const Case cases[] = {
      {"2.01", 2, 2, 1.01},
      {"1.00", 1.28, 4, 0.7813},
      {"-1.00", 1.6, 2, -0.63},
      {"1.00", -1.6, 2, -0.63},
      {"-1.00", -1.6, 2, 0.63},
      {"1.00", 0.00008, 0, 12500},
      {"1.00", 3, 20, 1.0 / 3},  // more places than a double holds
      {"1.00", 3, -1, 0},        // fewer than none count as none
      // A very large quantity: the price of 99,999,999.99 is 0.0000001 at eight places.
      {"99999999.99", 1e15, 8, 1e-7},
      {"100.00", 1e15, 8, 0},
      {"1.00", 1e-9, 8, 1e9},
      {"0", 7, 2, 0},
      {"5.00", 0, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnitPrice(host::Decimal::Parse(c.amount), c.quantity, c.decimals), c.price)
        << c.amount << " / " << c.quantity << " at " << c.decimals;
}

// A P&L line whose NDB009 is exactly 0 while the balance has a quantity: the quantity is
// positive, whatever the sign of the unrounded foreign balance; its price is 0.
TEST(QuantityRule, AnAmountOfZeroGivesAPositiveQuantity) {
  struct Case {
    const char* name;
    bool reverseBySign;
    const char* foreign;  // AMOUNTYB
    double num;
  };
  const Case cases[] = {
      {"NoForeignBalance", false, "0", -5},
      {"ForeignBelowHalfACentNegative", false, "-0.004", -5},
      {"ForeignBelowHalfACentPositiveQuantity", false, "-0.004", 5},
      {"BySign", true, "-0.004", -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BalanceRow row = IncomeRow(100);
    row.ANBA008 = 1;
    row.NFA004 = "USD";
    row.AMOUNTYB = host::Decimal::Parse(c.foreign);
    row.ANBA015 = "T";
    row.BNBA015 = "T";
    row.BNBA013 = "T";  // the counter-line keeps the NDB009 of 0
    row.NUM = c.num;
    const WorkLine pl = BuildProfitAndLossLine(row, Options(c.reverseBySign), 1, "01", "N1");
    ASSERT_TRUE(pl.NDB009.IsZero());
    EXPECT_EQ(pl.NDB014, 5);
    EXPECT_EQ(pl.NDB015, 0);
    EXPECT_EQ(BuildCounterLine(pl, row, Options(c.reverseBySign)).NDB014, 5);
  }
}

TEST(CounterLine, CounterQuantityUsesItsOwnLocalAmountWithoutCurrency) {
  // Foreign amount positive, local negative: without currency accounting the counter-line's
  // NDB009 becomes the local amount, and its quantity takes that sign.
  BalanceRow row = IncomeRow(-100);
  row.ANBA008 = 1;
  row.AMOUNTYB = D(20);
  row.NUM = 5;
  row.BNBA015 = "T";
  const WorkLine pl = BuildProfitAndLossLine(row, Options(false), 1, "01", "N1");
  const WorkLine counter = BuildCounterLine(pl, row, Options(false));
  EXPECT_EQ(counter.NDB009, D(-100));
  EXPECT_EQ(counter.NDB014, -5);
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
  row.NUM = 3;
  row.ANBA015 = "T";
  row.BNBA001.clear();
  const WorkLine pl = BuildProfitAndLossLine(row, Options(false), 1, "01", "N1");
  const WorkLine counter = BuildCounterLine(pl, row, Options(false));
  EXPECT_EQ(counter.NDB005, "");
  EXPECT_EQ(counter.NDB007, "RMB");
  EXPECT_EQ(counter.NDB008, D(1));
  EXPECT_EQ(counter.NDB009, counter.NDB010);
  EXPECT_EQ(counter.NDB011, "");
  EXPECT_EQ(counter.NDB014, 0);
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
