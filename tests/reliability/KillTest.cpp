// volhost killed with SIGKILL at random moments of a generation: the ledger stays sound and
// holds every voucher whole or not at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "Child.h"
#include "Ledgers.h"

namespace reliability {
namespace {

using testsupport::LedgerFixture;

constexpr const char* kDate = "20040229";
constexpr int kKills = 30;

// The seed of the kill moments; VOLDA_KILL_SEED repeats another series.
unsigned KillSeed() {
  const char* seed = std::getenv("VOLDA_KILL_SEED");
  return seed && *seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 20040229u;
}

TEST(Kill, AtAnyMomentTheLedgerHoldsWholeVouchersOrNone) {
  LedgerFixture ledger;
  FillBalances(ledger, 400);
  const std::string log = ledger.path() + ".log";

  // Two runs, timed: one with nothing to transfer (2003 has no balances), which is the start
  // and end of volhost, and one whole run. The kills fall from late in the start to the end
  // of a whole run, so that most land in the generation; a run that is done by then counts
  // as a whole run.
  const auto timed = [&](const char* date) {
    const auto start = std::chrono::steady_clock::now();
    Child run(UnattendedRun(ledger.path(), date, "KILL"), log);
    EXPECT_TRUE(run.Wait(120000));
    EXPECT_EQ(run.exitCode(), 0) << run.Log();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  };
  // The quickest of a few runs: a run timed while the machine is busy with other tests would
  // put every kill after the end of the runs that follow.
  const auto quickest = [&](const char* date) {
    long best = timed(date);
    for (int again = 0; again < 2; ++again) best = std::min(best, timed(date));
    return best;
  };
  const long idle = quickest("20031231");
  const long whole = quickest(kDate);
  ASSERT_GT(whole, idle);
  const std::size_t lines = ledger.Lines("02", "20040200000001").size();
  ASSERT_GT(lines, 400u);

  std::mt19937 random(KillSeed());
  std::uniform_int_distribution<long> moment(idle * 3 / 4, whole);
  int vouchers = 3;  // the timed whole runs
  ASSERT_EQ(ExpectWholeVouchers(ledger, lines), vouchers);
  int killed = 0;
  int killedAfterCommit = 0;
  for (int i = 0; i < kKills; ++i) {
    const long delay = moment(random);
    SCOPED_TRACE("kill " + std::to_string(i) + " after " + std::to_string(delay) + " us");
    Child run(UnattendedRun(ledger.path(), kDate, "KILL"), log);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    const bool wasRunning = run.Kill();
    if (!wasRunning) {
      EXPECT_EQ(run.exitCode(), 0) << run.Log();
    }

    ASSERT_EQ(IntegrityCheck(ledger.path()), "ok");
    const int now = ExpectWholeVouchers(ledger, lines);
    if (wasRunning) {
      ++killed;
      EXPECT_TRUE(now == vouchers || now == vouchers + 1) << now << " vouchers after " << vouchers;
      if (now > vouchers) ++killedAfterCommit;
    } else {
      EXPECT_EQ(now, vouchers + 1);
    }
    vouchers = now;
  }
  EXPECT_GT(killed, kKills / 3) << "the kills came too late to land in a run";
  Figure("kills survived",
         std::to_string(killed) + " of " + std::to_string(kKills) + " runs killed (" +
             std::to_string(killed - killedAfterCommit) + " before the commit, no voucher; " +
             std::to_string(killedAfterCommit) + " after it, voucher whole); a run takes " +
             std::to_string(whole / 1000) + " ms, " + std::to_string(idle / 1000) +
             " ms of it without the generation; seed " + std::to_string(KillSeed()));
}

}  // namespace
}  // namespace reliability
