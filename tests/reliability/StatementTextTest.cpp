// No statement text is built from a value that came from outside: hostile codes, names,
// parameters and received values go through every SELECT and write of attended and unattended
// runs, and the texts the database received hold none of them; they travel as bound values and
// reach the ledger as they were.
#include <gtest/gtest.h>

#include <algorithm>

#include "Ledgers.h"
#include "host/PlugIn.h"
#include "plugin/FrmVOLda28.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace reliability {
namespace {

using testsupport::FaultGateway;
using testsupport::LedgerFixture;

// A hostile value, and whether it is one the plug-in binds (others are only read and shown).
struct Hostile {
  std::string value;
  bool bound;
};

const std::string kType = "'%";
const std::string kPrefix = "[_'";
const std::string kAccount = "5'01;--";
const std::string kProfit = "3'1[%]";
const std::string kDepartment = "D'_%";
const std::string kCustomer = "C'[x]";
const std::string kCurrency = "R'B";
const std::string kUser = "u' or 1=1 --";
const std::string kParent = "x'); delete from KJSNDA; --";
const std::string kShortDate = "20'4";
const std::string kOpenYear = "2'04";
const std::string kOpenPeriod = "0'";

const std::vector<Hostile> kHostile = {
    {kType, true},
    {kPrefix + "200401", true},  // the number's stem
    {kAccount, true},
    {kProfit, true},
    {kDepartment, true},
    {kCustomer, true},
    {kCurrency, true},
    {kUser, true},
    {kShortDate, false},  // refused before any statement
    {kOpenYear, true},
    {"2004'1", true},         // the open period's dates, for the unposted vouchers' query
    {"x' OR '1'='1", false},  // a voucher type's name
    {"'); DROP TABLE KJSNDA; --", false},  // an account's name
    {kParent, false},                      // decides the kind of run; never reaches the ledger
};

void HostileLedger(LedgerFixture& l) {
  l.SetParameter(7, "CAA003", "'");
  l.SetParameter(7, "CAA004", kCurrency);
  l.SetParameter(1, "ID", kUser);
  l.Exec("delete from KJSNUA");
  l.AddVoucherType(kType, "x' OR '1'='1", "5", kPrefix, true);
  l.AddAccount({.code = kProfit,
                .name = "'); DROP TABLE KJSNDA; --",
                .accountClass = "3",
                .carryForward = "F",
                .department = "T",
                .customer = "T"});
  l.AddAccount({.code = kAccount, .name = "'); DROP TABLE KJSNDA; --", .profitAccount = kProfit});
  l.AddBalance(
      {.account = kAccount, .credit = 1000, .department = kDepartment, .customer = kCustomer});
  l.AddBalance({.account = kAccount, .credit = 500, .currency = kCurrency});
  // A period of the ledger under a hostile open year, for the attended checks.
  l.AddPeriod(kOpenYear, kOpenPeriod, "2004'101", "2004'131");
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool AmongValues(const std::vector<FaultGateway::Statement>& statements, const std::string& value) {
  for (const auto& s : statements)
    for (const host::ParamValue& p : s.params)
      if (const auto* text = std::get_if<std::string>(&p); text && Contains(*text, value))
        return true;
  return false;
}

TEST(StatementTexts, HoldNoValueFromOutside) {
  LedgerFixture ledger;
  FillBalances(ledger);  // more accounts in the list; their balances stay out of the way
  ledger.Exec("delete from KJSNFA");
  HostileLedger(ledger);
  std::vector<FaultGateway::Statement> statements;
  const auto keep = [&statements](HostRun& run) {
    const auto& seen = run.faults()->statements();
    statements.insert(statements.end(), seen.begin(), seen.end());
  };

  // Unattended: the voucher with every hostile code, its confirmation and its printout.
  {
    HostRun run(ledger.path(), {.faults = true});
    ASSERT_EQ(run.Unattended("20040131", kParent), host::kPlugInClosed) << run.Errors();
    ASSERT_TRUE(run.session().errors().empty()) << run.Errors();
    keep(run);
  }
  const std::string number = kPrefix + "20040100001";
  ASSERT_EQ(ledger.VoucherNumbers(kType), std::vector<std::string>{number});
  ledger.ExpectBalanced(kType, number);
  EXPECT_EQ(ledger.Header(kType, number).user, kUser);
  const auto lines = ledger.Lines(kType, number);
  const auto has = [&lines](auto predicate) {
    return std::any_of(lines.begin(), lines.end(), predicate);
  };
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_TRUE(has([](const testsupport::VoucherLine& l) {
    return l.account == kAccount && l.department == kDepartment && l.customer == kCustomer;
  }));
  EXPECT_TRUE(has([](const testsupport::VoucherLine& l) {
    return l.account == kProfit && l.department == kDepartment && l.currency == kCurrency;
  }));

  // Unattended with a short date that is no date: refused before anything is written.
  {
    HostRun run(ledger.path(), {.faults = true});
    EXPECT_EQ(run.Unattended(kShortDate, kParent), host::kPlugInFailed);
    keep(run);
  }

  // Attended, periods from the ledger under a hostile open year: the start's validation, the
  // page-two checks, the voucher date's period and the generation's queries.
  ledger.SetParameter(7, "CFA005", "F");
  ledger.SetParameter(7, "CFA002", kOpenYear);
  ledger.SetParameter(7, "CFA003", kOpenPeriod);
  {
    HostRun run(ledger.path(), {.faults = true});
    volda28::TfrmVOLda28 form(host::HostContext{&run.session(), &run.session().Connection()});
    form.Guard([&form]() { ASSERT_TRUE(form.BeforeStart()); });
    form.Guard([&form]() { form.btnNextClick(form.btnNext); });
    form.edDate->SetText("20040131");
    form.Guard([&form]() { form.btnGenDataClick(form.btnGenData); });
    form.Guard([&form]() { form.MakeMainSQLCommand(); });
    form.txtMonth->SetText(kOpenYear + "'" + kOpenPeriod);
    form.Guard([&form]() { form.Go(); });
    EXPECT_TRUE(run.session().errors().empty()) << run.Errors();
    keep(run);
  }

  for (const FaultGateway::Statement& statement : statements) {
    for (const Hostile& hostile : kHostile)
      EXPECT_FALSE(Contains(statement.text, hostile.value))
          << "'" << hostile.value << "' in the text of: " << statement.text;
  }
  for (const Hostile& hostile : kHostile) {
    if (hostile.bound) {
      EXPECT_TRUE(AmongValues(statements, hostile.value)) << hostile.value;
    }
  }
  Figure("hostile values through the statements", std::to_string(kHostile.size()) + " values, " +
                                                      std::to_string(statements.size()) +
                                                      " statements, none in a statement's text");
}

}  // namespace
}  // namespace reliability
