// Workstations on one PostgreSQL ledger, each a volhost of its own: a run once per month is made
// once however many start together, a posting of the month beside a carry-forward leaves no
// voucher half-posted, and a writer that waits for another's lock says so while it waits and
// gives up after its bound.
#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <memory>

#include "host/Errors.h"
#include "host/LockWait.h"
#include "postgres/PostgresFixture.h"
#include "support/QtApp.h"
#include "support/VolhostProcess.h"

namespace pgtest {
namespace {

using testsupport::RunVolhost;

class Workstations : public PostgresLedgerTest {
 protected:
  void SetUp() override {
    PostgresLedgerTest::SetUp();
    if (IsSkipped()) return;
    testsupport::TestApp();
    PutDemoOnServer();
  }

  // Starts volhost with `args` on the server's ledger; the caller waits for it.
  std::unique_ptr<QProcess> Start(std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"--odbc", database_->connectionString()});
    auto process = std::make_unique<QProcess>();
    QStringList list;
    for (const std::string& arg : args) list << QString::fromStdString(arg);
    process->start(QString::fromStdString(testsupport::VolhostPath()), list);
    return process;
  }
  static std::pair<int, std::string> Finish(QProcess& process) {
    EXPECT_TRUE(process.waitForFinished(120000)) << "a volhost did not finish";
    return {process.exitCode(), process.readAllStandardError().toStdString()};
  }
  std::vector<std::string> CarryForward(const std::string& user, bool once) {
    std::vector<std::string> args = {
        "run",       "VOLDA28",         "--user",    user,
        "--receive", "_Parent=" + user, "--receive", "_ParamValue1=20041231",
        "--headless"};
    if (once) args.push_back("--once");
    return args;
  }
};

// Eight --once runs at one moment: one carries December forward, the others find it done.
TEST_F(Workstations, ARunOncePerMonthIsMadeOnceWhateverStartsTogether) {
  std::vector<std::unique_ptr<QProcess>> runs;
  for (int i = 0; i < 8; ++i) runs.push_back(Start(CarryForward("WS" + std::to_string(i), true)));
  int made = 0, done = 0;
  for (auto& run : runs) {
    const auto [status, err] = Finish(*run);
    if (status == 0) ++made;
    if (status == 4) ++done;
    EXPECT_TRUE(status == 0 || status == 4) << err;
  }
  EXPECT_EQ(made, 1);
  EXPECT_EQ(done, 7);
  EXPECT_EQ(
      std::get<std::int64_t>(Scalar(*pg_, "select count(*) from KJSNDA where NDA003 = '20041231'")),
      1);
}

// Postings of December while the carry-forward runs beside them: they wait for it or it for
// them, and its voucher is posted whole or not at all: once it is posted, the P&L accounts are
// at zero and a second carry-forward finds nothing to carry.
TEST_F(Workstations, APostingBesideACarryForwardWaitsAndHalvesNothing) {
  std::vector<std::unique_ptr<QProcess>> runs;
  runs.push_back(Start({"post", "--period", "200412"}));
  runs.push_back(Start(CarryForward("WS1", false)));
  runs.push_back(Start({"post", "--period", "200412"}));
  runs.push_back(Start({"post", "--period", "200412"}));
  for (auto& run : runs) {
    const auto [status, err] = Finish(*run);
    EXPECT_EQ(status, 0) << err;
  }
  // A voucher posted twice over or in part would leave a balance for a second carry-forward.
  auto left = RunVolhost({"post", "--odbc", database_->connectionString(), "--period", "200412"});
  ASSERT_EQ(left.exitCode, 0) << left.err;
  auto again =
      RunVolhost({"run", "--odbc", database_->connectionString(), "VOLDA28", "--receive",
                  "_Parent=X", "--receive", "_ParamValue1=20041231", "--headless", "--json"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.out.find("\"outcome\": \"nothing"), std::string::npos) << again.out;
}

TEST_F(Workstations, AWriterWaitingForTheLockSaysSoAndGivesUpAfterItsBound) {
  const std::int64_t types = Count(*pg_, "KJSNUA");
  pg_->begin();  // another workstation writes
  std::vector<int> waits;
  host::SetLockWaitObserver([&waits](int waited) { waits.push_back(waited); });
  sqldb::OdbcOptions options;
  options.lockTimeoutMs = 700;
  auto second = database_->Open(options);
  const auto start = std::chrono::steady_clock::now();
  try {
    second->begin();
    ADD_FAILURE() << "two writers at once";
  } catch (const host::BusyError& error) {
    EXPECT_NE(std::string(error.what()).find("another workstation writes to the ledger"),
              std::string::npos)
        << error.what();
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  host::SetLockWaitObserver({});
  EXPECT_GE(waited, std::chrono::milliseconds(700));
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_GE(waits.size(), 3u);
  EXPECT_FALSE(second->inTransaction());
  // Once the first commits, the second writes.
  pg_->commit();
  second->begin();
  second->execute("insert into KJSNUA (NUA001) values ('99')");
  second->commit();
  EXPECT_EQ(Count(*pg_, "KJSNUA"), types + 1);
}

}  // namespace
}  // namespace pgtest
