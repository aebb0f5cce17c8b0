// What goes wrong with a server, and what volhost says of it: a connection that the server ends
// while a run writes, a statement that runs past the server's limit, a wrong password, a server
// that is not there, a database without the ledger. Each time one clear error, exit status 1
// (nothing was committed), the ledger as it was, and the next run works.
#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <thread>

#include "postgres/PostgresFixture.h"
#include "support/QtApp.h"
#include "support/VolhostProcess.h"

namespace pgtest {
namespace {

using testsupport::RunVolhost;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class ServerFaults : public PostgresLedgerTest {
 protected:
  void SetUp() override {
    PostgresLedgerTest::SetUp();
    if (IsSkipped()) return;
    testsupport::TestApp();
    const std::string demo = (dir_ / "demo.sqlite").string();
    ASSERT_EQ(RunVolhost({"init", "--db", demo, "--demo"}).exitCode, 0);
    ASSERT_EQ(RunVolhost({"copy", "--db", demo, "--to-odbc", server(), "--force"}).exitCode, 0);
  }
  std::string server() const { return database_->connectionString(); }
  std::vector<std::string> Run(const std::string& connection) const {
    return {"run",        "VOLDA28",   "--odbc",    connection,
            "--receive",  "_Parent=X", "--receive", "_ParamValue1=20041231",
            "--headless", "--once"};
  }
  std::int64_t Vouchers() { return Count(*pg_, "KJSNDA"); }
};

// Thousands of balance rows keep the run writing long enough to be cut off while it does.
TEST_F(ServerFaults, AConnectionEndedByTheServerWhileARunWritesCommitsNothing) {
  pg_->executeNative(
      "insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA006, NFA007, NFA011, NFA012,"
      " NFA015, NFA016) select '6001', '2004', '12', 'RMB', '01', 'Z' || n, 0, 1, 0, 1"
      " from generate_series(1, 6000) as n");
  const std::int64_t before = Vouchers();
  QProcess run;
  QStringList args;
  for (const std::string& arg : Run(server())) args << QString::fromStdString(arg);
  run.start(QString::fromStdString(testsupport::VolhostPath()), args);
  // Its connection, once it writes the working lines.
  auto admin = testsupport::OpenPostgresAdmin();
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ended && std::chrono::steady_clock::now() < deadline &&
         run.state() != QProcess::NotRunning) {
    auto terminated = admin->query(
        "select pg_terminate_backend(pid) from pg_stat_activity where datname = :D and pid <> "
        "pg_backend_pid() and query like '%insert into \"#TMPNDB\"%'",
        {database_->name()});
    while (terminated->next()) ended = true;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(ended) << "the run ended before the server ended its connection";
  ASSERT_TRUE(run.waitForFinished(60000));
  const std::string err = run.readAllStandardError().toStdString();
  EXPECT_EQ(run.exitCode(), 1) << err;
  EXPECT_TRUE(Contains(err, "The connection to the database failed or was lost")) << err;
  EXPECT_EQ(Vouchers(), before);

  auto again = RunVolhost(Run(server()));
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(Vouchers(), before + 13) << "6,000 balance rows and the demo's make 13 vouchers";
}

TEST_F(ServerFaults, AStatementPastTheServersLimitCommitsNothing) {
  const std::int64_t before = Vouchers();
  auto timedOut =
      RunVolhost(Run(server() + ";ConnSettings={SET statement_timeout = 1; SET search_path = "
                                "public}"));
  // The run may fail on any statement that takes a millisecond; it says which limit it met.
  if (timedOut.exitCode != 0) {
    EXPECT_EQ(timedOut.exitCode, 1) << timedOut.err;
    EXPECT_TRUE(Contains(timedOut.err, "statement_timeout")) << timedOut.err;
    EXPECT_EQ(Vouchers(), before);
  }
  auto again = RunVolhost(Run(server()));
  EXPECT_EQ(again.exitCode, timedOut.exitCode == 0 ? 4 : 0) << again.err;
}

TEST_F(ServerFaults, AConnectionThatCannotBeMadeIsOneClearError) {
  struct Case {
    const char* name;
    std::string connection;
    std::map<std::string, std::string> environment;
    const char* said;
  };
  std::string noLedger = server();
  noLedger.replace(noLedger.find("Database=" + database_->name()), 9 + database_->name().size(),
                   "Database=postgres");
  const Case cases[] = {
      {"a wrong password",
       server(),
       {{"VOLHOST_ODBC_PASSWORD", "not-the-password"}},
       "password authentication failed"},
      {"no server there",
       server().substr(0, server().find(";Port=")) + ";Port=1;Username=volda",
       {},
       "Connection refused"},
      {"a database without the ledger", noLedger, {}, "is not a volhost ledger: it has no table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = RunVolhost({"vouchers", "--odbc", c.connection}, c.environment);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(Contains(result.err, c.said)) << result.err;
    EXPECT_EQ(result.err.rfind("volhost: error: ", 0), 0u) << result.err;
    EXPECT_EQ(result.err.find("volhost: error: ", 1), std::string::npos) << "one error";
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace pgtest
