// Workstations generating at once on one ledger file: every generation completes with a
// voucher of its own number, and a database that is merely busy is waited for; one that stays
// locked beyond the wait ends the run with a clear error and nothing written.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "Child.h"
#include "Ledgers.h"
#include "host/PlugIn.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace reliability {
namespace {

using testsupport::LedgerFixture;

constexpr const char* kDate = "20040229";

TEST(Concurrency, EightWorkstationsFiveGenerationsEach) {
  constexpr int kWorkstations = 8;
  constexpr int kRunsEach = 5;
  LedgerFixture ledger;
  FillBalances(ledger);

  // Each workstation runs volhost five times in a row; the eight run side by side.
  struct Result {
    int exitCode = -1;
    std::string log;
  };
  std::vector<std::vector<Result>> results(kWorkstations, std::vector<Result>(kRunsEach));
  std::vector<std::thread> workstations;
  for (int w = 0; w < kWorkstations; ++w) {
    workstations.emplace_back([&, w]() {
      for (int r = 0; r < kRunsEach; ++r) {
        Child run(UnattendedRun(ledger.path(), kDate, "WS" + std::to_string(w)),
                  ledger.path() + ".ws" + std::to_string(w) + ".log");
        if (run.Wait(300000)) results[w][r] = {run.exitCode(), run.Log()};
      }
    });
  }
  for (std::thread& workstation : workstations) workstation.join();

  for (int w = 0; w < kWorkstations; ++w) {
    for (int r = 0; r < kRunsEach; ++r) {
      EXPECT_EQ(results[w][r].exitCode, 0) << "workstation " << w << " run " << r << ":\n"
                                           << results[w][r].log;
      EXPECT_EQ(results[w][r].log.find("error"), std::string::npos) << results[w][r].log;
    }
  }
  const std::vector<std::string> numbers = ledger.VoucherNumbers("02");
  ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kWorkstations * kRunsEach));
  EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), numbers.size());
  EXPECT_EQ(numbers.front(), "20040200000001");
  EXPECT_EQ(numbers.back(), "20040200000040");
  const std::size_t lines = ledger.Lines("02", numbers.front()).size();
  EXPECT_EQ(ExpectWholeVouchers(ledger, lines), kWorkstations * kRunsEach);
  Figure("concurrent generations held",
         std::to_string(kWorkstations) + " workstations x " + std::to_string(kRunsEach) +
             " runs = " + std::to_string(numbers.size()) + " vouchers, distinct numbers, balanced");
}

// Another workstation keeps the ledger's write lock: released within the wait, the run goes on
// as if nothing had happened; kept beyond it, the run ends with a clear error, nothing written.
TEST(Concurrency, ABusyLedgerIsWaitedForWithinABound) {
  LedgerFixture ledger;
  FillBalances(ledger);
  const std::string before = ledger.Dump();
  auto other = sqldb::OpenSqliteGateway(ledger.path());
  const HostRun::Options waitsHalfASecond{.sqlite = {.busyTimeoutMs = 500}};

  {
    other->begin();
    std::thread release([&other]() {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      other->commit();
    });
    HostRun run(ledger.path(), waitsHalfASecond);
    EXPECT_EQ(run.Unattended(kDate), host::kPlugInClosed);
    release.join();
    EXPECT_TRUE(run.session().errors().empty()) << run.Errors();
    EXPECT_EQ(ExpectWholeVouchers(ledger, ledger.Lines("02", "20040200000001").size()), 1);
  }
  RemoveVouchers(ledger);

  other->begin();
  {
    HostRun run(ledger.path(), waitsHalfASecond);
    EXPECT_EQ(run.Unattended(kDate), host::kPlugInFailed);
    EXPECT_EQ(run.Errors(),
              "The database is busy: another connection kept the write lock for more than 500 "
              "ms\n");
  }
  other->rollback();
  EXPECT_TRUE(ledger.Dump() == before) << "the ledger changed";
}

}  // namespace
}  // namespace reliability
