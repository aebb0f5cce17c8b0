// Bad input from every side the plug-in takes it from: received values, system parameters,
// voucher types, balances and accounts as other tools may have written them. Each case has its
// answer: the plug-in's own behaviour where it has one for the input, otherwise a clear error
// with nothing written. None may crash.
#include <gtest/gtest.h>

#include <functional>

#include "Ledgers.h"
#include "host/PlugIn.h"
#include "plugin/FrmVOLda28.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace reliability {
namespace {

using testsupport::LedgerFixture;
using testsupport::VoucherLine;

enum class Answer {
  kVoucher,  // a voucher is made, balanced
  kNothing,  // the run ends normally and writes nothing
  kError,    // the error reaches the host and nothing is written
};

using Setup = std::function<void(LedgerFixture&)>;
using Check =
    std::function<void(LedgerFixture&, const std::string& type, const std::string& number)>;

struct BadInput {
  std::string name;
  Setup setUp;  // puts the bad input into the ledger
  std::string date = "20040131";
  std::string parent = "VOLDA27";
  Answer answer = Answer::kVoucher;
  std::string error{};  // part of the error that reaches the host
  Check check{};        // what the voucher must hold
  bool attended = false;
};

void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

// Three balances: income with a department, an expense, and income in dollars with a quantity
// carried to a profit account that keeps currencies, departments and quantities.
void BaseLedger(LedgerFixture& l) {
  l.AddAccount({.code = "3131", .name = "本年利润", .accountClass = "3", .carryForward = "F"});
  l.AddAccount({.code = "3132",
                .accountClass = "3",
                .carryForward = "F",
                .department = "T",
                .foreignCurrency = "T",
                .quantity = "T"});
  l.AddAccount({.code = "5101", .name = "主营业务收入", .profitAccount = "3131"});
  l.AddAccount({.code = "5401", .profitAccount = "3131", .normalDirection = 1});
  l.AddAccount({.code = "5501", .profitAccount = "3132", .foreignCurrency = "T", .quantity = "T"});
  l.AddBalance({.account = "5101", .credit = 1000, .department = "D1"});
  l.AddBalance({.account = "5401", .debit = 400});
  l.AddBalance({.account = "5501",
                .credit = 6827.5,
                .currency = "USD",
                .foreignCredit = 1000,
                .quantityCredit = 3});
}

Setup Param(const std::string& key, const std::string& value) {
  return [key, value](LedgerFixture& l) { l.SetParameter(7, key, value); };
}

Setup Raw(const std::string& sql) {
  return [sql](LedgerFixture& l) { RawExec(l.path(), sql); };
}

Setup Both(Setup first, Setup second) {
  return [first, second](LedgerFixture& l) {
    first(l);
    second(l);
  };
}

// The voucher's line on `account` (the first one), failing the test when there is none.
VoucherLine LineOn(LedgerFixture& l, const std::string& type, const std::string& number,
                   const std::string& account) {
  for (const VoucherLine& line : l.Lines(type, number))
    if (line.account == account) return line;
  ADD_FAILURE() << "no line on account '" << account << "'";
  return {};
}

bool HasLineOn(LedgerFixture& l, const std::string& type, const std::string& number,
               const std::string& account) {
  for (const VoucherLine& line : l.Lines(type, number))
    if (line.account == account) return true;
  return false;
}

Check NoLineOn(const std::string& account) {
  return [account](LedgerFixture& l, const std::string& type, const std::string& number) {
    EXPECT_FALSE(HasLineOn(l, type, number, account));
  };
}

// The dollar line's rate, price and quantity.
Check DollarLine(double rate, double price, double quantity) {
  return [=](LedgerFixture& l, const std::string& type, const std::string& number) {
    const VoucherLine line = LineOn(l, type, number, "5501");
    EXPECT_DOUBLE_EQ(line.rate, rate);
    EXPECT_DOUBLE_EQ(line.price, price);
    EXPECT_DOUBLE_EQ(line.quantity, quantity);
  };
}

Check NumberIs(const std::string& expected) {
  return [expected](LedgerFixture&, const std::string&, const std::string& number) {
    EXPECT_EQ(number, expected);
  };
}

std::vector<BadInput> Cases() {
  const std::string notADate = "The voucher date received is not a calendar date";
  const std::string truncated = "String or binary data would be truncated";
  std::vector<BadInput> cases = {
      // Received values. Shorter than a month they name no period: nothing is found.
      {.name = "ReceivedDateEmpty", .date = "", .answer = Answer::kNothing},
      // A date that is no date is refused whatever its length: it would be written as the
      // voucher's date.
      {.name = "ReceivedDateYearOnly", .date = "2004", .answer = Answer::kError, .error = notADate},
      {.name = "ReceivedDateQuoteShort",
       .date = "20'4",
       .answer = Answer::kError,
       .error = notADate},
      {.name = "ReceivedDateInvalidUtf8Short",
       .date = "\xff\xfe\xfd",
       .answer = Answer::kError,
       .error = notADate},
      {.name = "ReceivedDateYearAndMonth",
       .date = "200401",
       .answer = Answer::kError,
       .error = notADate},
      {.name = "ReceivedDateSevenDigits",
       .date = "2004013",
       .answer = Answer::kError,
       .error = notADate},
      {.name = "ReceivedDateWithDashes",
       .date = "2004-1-3",
       .answer = Answer::kError,
       .error = notADate},
      {.name = "ReceivedDateTooLong",
       .date = "200401310000",
       .answer = Answer::kError,
       .error = notADate},
      {.name = "ReceivedDateFullWidthDigits",
       .date = "２００４０１３１",
       .answer = Answer::kError,
       .error = notADate},
      {.name = "ReceivedParentNonAscii", .parent = "调用模块"},

      // System parameters. Decimals that are not a whole number, or negative, count as none.
      {.name = "PriceDecimalsNotANumber",
       .setUp = Param("CAA011", "x"),
       .check = DollarLine(6.8275, 333, 3)},
      {.name = "PriceDecimalsNegative",
       .setUp = Param("CAA011", "-2"),
       .check = DollarLine(6.8275, 333, 3)},
      {.name = "RateDecimalsNotANumber",
       .setUp = Param("CAA015", "abc"),
       .check = DollarLine(7, 333.33, 3)},
      {.name = "RateDecimalsNegative",
       .setUp = Param("CAA015", "-1"),
       .check = DollarLine(7, 333.33, 3)},
      {.name = "SeparatorEmpty",
       .setUp = Both(Param("CAA003", ""),
                     [](LedgerFixture& l) {
                       // Read by position, "200401" would reach to September.
                       l.AddBalance({.account = "5101", .period = "05", .credit = 50});
                     }),
       .answer = Answer::kError,
       .error = "CAA003"},
      {.name = "SeparatorTwoCharacters",
       .setUp = Param("CAA003", "//"),
       .answer = Answer::kError,
       .error = "CAA003"},
      {.name = "SeparatorOneChineseCharacter", .setUp = Param("CAA003", "年")},
      {.name = "OpenYearMissing",
       .setUp = Raw("delete from HOSTPARAM where PKEY = 'CFA002'"),
       .answer = Answer::kError,
       .error = "CFA002"},
      {.name = "OpenPeriodMissing",
       .setUp = Raw("delete from HOSTPARAM where PKEY = 'CFA003'"),
       .answer = Answer::kError,
       .error = "CFA003"},
      // Without calendar months the open period only gives the attended run its defaults.
      {.name = "OpenYearMissingPeriodsFromTheTable",
       .setUp = Both(Param("CFA005", "F"), Raw("delete from HOSTPARAM where PKEY = 'CFA002'"))},

      // Voucher types: quotes and LIKE's wildcards in codes and prefixes are plain characters.
      // The headers already there would be taken for the highest number if they were not.
      {.name = "TypeAndPrefixWithWildcards",
       .setUp =
           [](LedgerFixture& l) {
             l.Exec("update KJSNUA set NUA016 = 'F'");
             l.AddVoucherType("'%", "引号", "5", "_[", true);
             l.AddVoucherHeader("'%", "X[200401000009", "20040110");
           },
       .check = NumberIs("_[200401000001")},
      {.name = "TypeAndPrefixWithBracketAndQuote",
       .setUp =
           [](LedgerFixture& l) {
             l.Exec("update KJSNUA set NUA016 = 'F'");
             l.AddVoucherType("[_", "括号", "4", "%'", true);
             l.AddVoucherHeader("[_", "A'200401310007", "20040110");
           },
       .check = NumberIs("%'200401310001")},

      // Codes longer than their columns, as another tool may have written them.
      {.name = "VoucherTypeCodeTooLong",
       .setUp = Raw("update KJSNUA set NUA001 = '123'"),
       .answer = Answer::kError,
       .error = truncated},
      {.name = "AccountCodeTooLong",
       .setUp = Raw("update KJSNBA set NBA001 = '51010000001' where NBA001 = '5101';"
                    "update KJSNFA set NFA001 = '51010000001' where NFA001 = '5101'"),
       .answer = Answer::kError,
       .error = truncated},
      {.name = "DepartmentCodeTooLong",
       .setUp = Raw("update KJSNFA set NFA006 = 'D123456' where NFA001 = '5101'"),
       .answer = Answer::kError,
       .error = truncated},
      {.name = "EmployeeCodeTooLong",
       .setUp = Raw("update KJSNFA set NFA005 = 'E12345678' where NFA001 = '5101'"),
       .answer = Answer::kError,
       .error = truncated},
      {.name = "CurrencyCodeTooLong",
       .setUp = Raw("update KJSNFA set NFA004 = 'USDXX' where NFA001 = '5501'"),
       .answer = Answer::kError,
       .error = truncated},
      {.name = "ProjectCodeTooLong",
       .setUp = Raw("update KJSNFA set NFA009 = 'P12345678901234567890' where NFA001 = '5101'"),
       .answer = Answer::kError,
       .error = truncated},
      {.name = "UserIdTooLong",
       .setUp = [](LedgerFixture& l) { l.SetParameter(1, "ID", "U1234567890123456789X"); },
       .answer = Answer::kError,
       .error = truncated},
      {.name = "PrefixLeavesNoRoomForTheNumber",
       .setUp = Raw("update KJSNUA set NUA006 = '4', NUA007 = 'ABCDEFGH'"),
       .answer = Answer::kError,
       .error = "leaves no room"},

      // Numbering modes that are not whole numbers.
      {.name = "NumberingModeEmpty",
       .setUp = Raw("update KJSNUA set NUA006 = ''"),
       .answer = Answer::kError,
       .error = "no valid numbering mode"},
      {.name = "NumberingModeNull",
       .setUp = Raw("update KJSNUA set NUA006 = NULL"),
       .answer = Answer::kError,
       .error = "no valid numbering mode"},
      {.name = "NumberingModeFraction",
       .setUp = Raw("update KJSNUA set NUA006 = '2.'"),
       .answer = Answer::kError,
       .error = "no valid numbering mode"},

      // A normal balance direction other than 1 or -1 gives no direction to move the balance
      // against.
      {.name = "NormalDirectionZero",
       .setUp = Raw("update KJSNBA set NBA008 = 0 where NBA001 = '5101'"),
       .answer = Answer::kError,
       .error = "NBA008"},
      {.name = "NormalDirectionTwo",
       .setUp = Raw("update KJSNBA set NBA008 = 2 where NBA001 = '5101'"),
       .answer = Answer::kError,
       .error = "NBA008"},
      {.name = "NormalDirectionText",
       .setUp = Raw("update KJSNBA set NBA008 = 'x' where NBA001 = '5101'"),
       .answer = Answer::kError,
       .error = "ANBA008"},

      // Rates in NUMERIC(8,4): the largest that fits, and one that rounds beyond it.
      {.name = "RateLargestThatFits",
       .setUp = Raw("update KJSNFA set NFA012 = 99999.999, NFA016 = 10 where NFA001 = '5501'"),
       .check = DollarLine(9999.9999, 3.33, 3)},
      {.name = "RateRoundsBeyondTheColumn",
       .setUp = Raw("update KJSNFA set NFA012 = 99999.9995, NFA016 = 10 where NFA001 = '5501'"),
       .answer = Answer::kError,
       .error = "Arithmetic overflow"},

      // Names and codes that are not UTF-8.
      {.name = "AccountNameInvalidUtf8",
       .setUp = Raw("update KJSNBA set NBA004 = CAST(X'FFFE41' AS TEXT)"),
       .attended = true},
      {.name = "VoucherTypeNameInvalidUtf8",
       .setUp = Raw("update KJSNUA set NUA002 = CAST(X'C328E8BD' AS TEXT)"),
       .attended = true},
      {.name = "DepartmentCodeInvalidUtf8",
       .setUp = Raw("update KJSNFA set NFA006 = CAST(X'FF' AS TEXT) where NFA001 = '5101'"),
       .check =
           [](LedgerFixture& l, const std::string& type, const std::string& number) {
             EXPECT_EQ(LineOn(l, type, number, "5101").department, "\xff");
           }},
      // The voucher-type list shows text of the window system but keeps the codes as they
      // are.
      {.name = "VoucherTypeCodeInvalidUtf8",
       .setUp = Raw("update KJSNUA set NUA001 = CAST(X'FF' AS TEXT)"),
       .check = [](LedgerFixture&, const std::string& type,
                   const std::string&) { EXPECT_EQ(type, "\xff"); }},
  };

  // NULL in each column of the balances and of the accounts that the balance query reads.
  struct Null {
    std::string table, column, where;
    Answer answer;
    std::string error;
    Check check;
  };
  const std::string nullBalance = "The balance of account 5501 in period 2004/";
  const std::vector<Null> nulls = {
      {"KJSNFA", "NFA004", "NFA001 = '5501'", Answer::kVoucher, "", {}},
      {"KJSNFA", "NFA005", "NFA001 = '5101'", Answer::kVoucher, "", {}},
      {"KJSNFA", "NFA006", "NFA001 = '5101'", Answer::kVoucher, "", {}},
      {"KJSNFA", "NFA007", "NFA001 = '5101'", Answer::kVoucher, "", {}},
      {"KJSNFA", "NFA008", "NFA001 = '5101'", Answer::kVoucher, "", {}},
      {"KJSNFA", "NFA009", "NFA001 = '5101'", Answer::kVoucher, "", {}},
      // A sum would skip a NULL amount, foreign amount or quantity: the run is refused, and
      // the error names the account and the period.
      {"KJSNFA", "NFA011", "NFA001 = '5501'", Answer::kError, nullBalance, {}},
      {"KJSNFA", "NFA012", "NFA001 = '5501'", Answer::kError, nullBalance, {}},
      {"KJSNFA", "NFA015", "NFA001 = '5501'", Answer::kError, nullBalance, {}},
      {"KJSNFA", "NFA016", "NFA001 = '5501'", Answer::kError, nullBalance, {}},
      {"KJSNFA", "NFA017", "NFA001 = '5501'", Answer::kError, nullBalance, {}},
      {"KJSNFA", "NFA018", "NFA001 = '5501'", Answer::kError, nullBalance, {}},
      {"KJSNBA", "NBA007", "NBA001 = '5501'", Answer::kVoucher, "", NoLineOn("5501")},
      {"KJSNBA", "NBA008", "NBA001 = '5501'", Answer::kError, "NBA008", {}},
      {"KJSNBA", "NBA010", "NBA001 = '5501'", Answer::kVoucher, "", NoLineOn("5501")},
      {"KJSNBA", "NBA015", "NBA001 = '5501'", Answer::kVoucher, "", DollarLine(6.8275, 0, 0)},
      {"KJSNBA", "NBA030", "NBA001 = '5501'", Answer::kVoucher, "", NoLineOn("5501")},
      // No profit account: the counter-line would have no account, as for a code that names
      // none, and no posting would take it.
      {"KJSNBA",
       "NBA031",
       "NBA001 = '5501'",
       Answer::kError,
       "P&L accounts name profit accounts (NBA031) that the chart of accounts does not hold: "
       "5501 names none.",
       {}},
      {"KJSNBA", "NBA012", "NBA001 = '3132'", Answer::kVoucher, "", {}},
      {"KJSNBA", "NBA013", "NBA001 = '3132'", Answer::kVoucher, "",
       [](LedgerFixture& l, const std::string& type, const std::string& number) {
         EXPECT_EQ(LineOn(l, type, number, "3132").currency, "RMB");
       }},
      {"KJSNBA", "NBA015", "NBA001 = '3132'", Answer::kVoucher, "", {}},
      {"KJSNBA", "NBA017", "NBA001 = '3132'", Answer::kVoucher, "", {}},
      {"KJSNBA", "NBA018", "NBA001 = '3132'", Answer::kVoucher, "", {}},
      {"KJSNBA", "NBA019", "NBA001 = '3132'", Answer::kVoucher, "", {}},
      {"KJSNBA", "NBA023", "NBA001 = '3132'", Answer::kVoucher, "", {}},
  };
  for (const Null& n : nulls) {
    const std::string of = n.where.substr(n.where.find('\'') + 1, 4);
    cases.push_back(
        {.name = "Null" + n.column + "Of" + of,
         .setUp = Raw("update " + n.table + " set " + n.column + " = NULL where " + n.where),
         .answer = n.answer,
         .error = n.error,
         .check = n.check});
  }
  return cases;
}

// One run on the ledger: unattended through DsPlugIn, or attended with "生成凭证" pressed on
// page two. Returns whether it ended normally with no error.
bool RunOnce(HostRun& run, const BadInput& input) {
  if (!input.attended) return run.Unattended(input.date, input.parent) == host::kPlugInClosed;
  volda28::TfrmVOLda28 form(host::HostContext{&run.session(), &run.session().Connection()});
  bool started = false;
  form.Guard([&]() { started = form.BeforeStart(); });
  if (!started) return false;
  form.edDate->SetText(input.date);
  form.Guard([&]() { form.btnGenDataClick(form.btnGenData); });
  return form.IsClosed();
}

// The figure of the reliability notes, once the cases have run.
int tried = 0;
class TriedFigure : public ::testing::Environment {
 public:
  void TearDown() override {
    if (tried > 0) Figure("bad inputs tried", std::to_string(tried));
  }
};
const auto* const kTriedFigure = ::testing::AddGlobalTestEnvironment(new TriedFigure);

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, GetTheirAnswer) {
  const BadInput& input = GetParam();
  ++tried;
  LedgerFixture ledger;
  BaseLedger(ledger);
  if (input.setUp) input.setUp(ledger);
  const std::string before = ledger.Dump();

  HostRun run(ledger.path());
  const bool ended = RunOnce(run, input);
  const std::string errors = run.Errors();
  if (input.answer == Answer::kError) {
    EXPECT_FALSE(ended);
    EXPECT_NE(errors.find(input.error), std::string::npos) << errors;
    EXPECT_EQ(run.session().errors().size(), 1u) << errors;
  } else {
    EXPECT_TRUE(ended) << errors;
    EXPECT_EQ(errors, "");
  }
  if (input.answer != Answer::kVoucher) {
    EXPECT_TRUE(ledger.Dump() == before) << "the ledger changed";
    return;
  }
  std::vector<std::pair<std::string, std::string>> vouchers;
  {
    auto cursor = ledger.db().query("select NDA001, NDA002 from KJSNDA where NDA007 <> 0");
    while (cursor->next())
      vouchers.emplace_back(std::get<std::string>(cursor->value(0)),
                            std::get<std::string>(cursor->value(1)));
  }
  ASSERT_EQ(vouchers.size(), 1u);
  ledger.ExpectBalanced(vouchers[0].first, vouchers[0].second);
  if (input.check) input.check(ledger, vouchers[0].first, vouchers[0].second);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputs, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace reliability
