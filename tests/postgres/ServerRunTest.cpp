// The carry-forward on a PostgreSQL ledger, run by volhost as a user runs it: the demo's
// December closes as it closes on the embedded ledger, printing the same voucher byte for
// byte, and the balance query reads the closed year by the index of the period key.
#include <gtest/gtest.h>

#include <regex>

#include "data/PostgresForms.h"
#include "postgres/PostgresFixture.h"
#include "support/VolhostProcess.h"

namespace pgtest {
namespace {

using testsupport::ProcessResult;
using testsupport::RunVolhost;

// The steps of closing December on the demo company, each with what it printed and its exit
// status.
std::vector<std::string> CloseDecember(const std::vector<std::string>& ledger) {
  const std::vector<std::vector<std::string>> steps = {
      {"run", "VOLDA28", "--headless", "--receive", "_Parent=X", "--receive",
       "_ParamValue1=20041231", "--once", "--json"},
      {"vouchers", "--period", "200412"},
      {"post", "--period", "200412"},
      {"run", "VOLDA28", "--headless", "--receive", "_Parent=X", "--receive",
       "_ParamValue1=20041231", "--once"},
      {"close", "--period", "200412"},
      {"balances", "--period", "200412", "--json"},
      {"periods"}};
  std::vector<std::string> out;
  for (std::vector<std::string> args : steps) {
    args.insert(args.begin() + 1, ledger.begin(), ledger.end());
    const ProcessResult result = RunVolhost(args);
    // The moment of the close is the clock's.
    static const std::regex moment(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})");
    out.push_back(args[0] + " -> " + std::to_string(result.exitCode) + "\n" +
                  std::regex_replace(result.out + "\n" + result.err, moment, "<when>"));
  }
  return out;
}

TEST_F(PostgresLedgerTest, TheDemosDecemberClosesAsOnTheEmbeddedLedger) {
  PutDemoOnServer();
  const std::string demo = DemoPath();
  const std::string server = database_->connectionString();
  const auto embedded = CloseDecember({"--db", demo});
  const auto onServer = CloseDecember({"--odbc", server});
  ASSERT_EQ(onServer.size(), embedded.size());
  for (std::size_t i = 0; i < embedded.size(); ++i) EXPECT_EQ(onServer[i], embedded[i]);
  EXPECT_NE(embedded[0].find("run -> 0"), std::string::npos) << embedded[0];
  EXPECT_NE(embedded[3].find("run -> 4"), std::string::npos) << embedded[3];
  EXPECT_NE(embedded[4].find("close -> 0"), std::string::npos) << embedded[4];
}

TEST_F(PostgresLedgerTest, TheBalanceQueryReadsTheClosedYearByThePeriodKey) {
  pg_->executeNative(
      "insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012) select 'A' || (n % 200),"
      " cast(1990 + n / 2400 as varchar), lpad(cast(1 + (n / 200) % 12 as varchar), 2, '0'),"
      " n, 0 from generate_series(0, 71999) as n");
  pg_->executeNative("analyze KJSNFA");
  auto plan = pg_->query(std::string("explain ") + data::kPostgresBalances.text,
                         {std::string("201501"), std::string("201512")});
  std::string text;
  while (plan->next()) text += std::get<std::string>(plan->value(0)) + "\n";
  EXPECT_NE(text.find("ix_kjsnfa_periodkey"), std::string::npos) << text;
}

}  // namespace
}  // namespace pgtest
