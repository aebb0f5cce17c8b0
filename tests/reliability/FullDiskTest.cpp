// The disk runs full at every stage of a run: the ledger stays sound, and holds the voucher
// whole or not at all; a run that did not make it tells the host.
#include <gtest/gtest.h>

#include "FullDisk.h"
#include "Ledgers.h"
#include "host/PlugIn.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace reliability {
namespace {

using testsupport::LedgerFixture;

constexpr const char* kDate = "20040229";

struct Outcome {
  bool succeeded = false;
  std::string errors;
  std::int64_t grown = 0;  // bytes the files grew by
};

// An unattended run whose files may grow by `room` bytes (negative: without limit), the
// session closed before the limit is lifted.
Outcome RunWithRoom(LedgerFixture& ledger, std::int64_t room) {
  FullDisk::Allow(room);
  Outcome outcome;
  {
    HostRun run(ledger.path(), {.sqlite = {.vfs = FullDisk::kName}});
    outcome.succeeded =
        run.Unattended(kDate) == host::kPlugInClosed && run.session().errors().empty();
    outcome.errors = run.Errors();
  }
  outcome.grown = FullDisk::Grown();
  FullDisk::Allow(-1);
  return outcome;
}

TEST(FullDisk, EveryStageOfARunMayFindTheDiskFull) {
  FullDisk::Register();

  // How much a whole run writes, and what its voucher looks like.
  std::int64_t needed = 0;
  std::size_t lines = 0;
  {
    LedgerFixture ledger;
    FillBalances(ledger);
    const Outcome outcome = RunWithRoom(ledger, -1);
    ASSERT_TRUE(outcome.succeeded) << outcome.errors;
    needed = outcome.grown;
    lines = ledger.Lines("02", "20040200000001").size();
  }
  ASSERT_GT(needed, 0);

  // Room from none to enough, in steps smaller than a page.
  constexpr int kSteps = 40;
  int refusedRuns = 0;
  int refusedWithVoucher = 0;  // the voucher was in before the disk ran full
  for (int step = 0; step <= kSteps; ++step) {
    const std::int64_t room = needed * step / kSteps;
    SCOPED_TRACE("room for " + std::to_string(room) + " of " + std::to_string(needed) + " bytes");
    LedgerFixture ledger;
    FillBalances(ledger);
    const std::string before = ledger.Dump();

    const Outcome outcome = RunWithRoom(ledger, room);
    EXPECT_EQ(IntegrityCheck(ledger.path()), "ok");
    const int vouchers = ExpectWholeVouchers(ledger, lines);
    if (outcome.succeeded) {
      EXPECT_EQ(vouchers, 1);
      continue;
    }
    ++refusedRuns;
    EXPECT_NE(outcome.errors.find("full"), std::string::npos) << outcome.errors;
    if (vouchers == 0) {
      EXPECT_TRUE(ledger.Dump() == before) << "the ledger changed";
    } else {
      ++refusedWithVoucher;
    }
  }
  EXPECT_GT(refusedRuns - refusedWithVoucher, kSteps / 4) << "the disk ran full too late";
  Figure("full-disk runs", std::to_string(kSteps + 1) +
                               ", refused: " + std::to_string(refusedRuns) + " (" +
                               std::to_string(refusedRuns - refusedWithVoucher) +
                               " before the voucher was in, none of it written; " +
                               std::to_string(refusedWithVoucher) + " after it, voucher whole)");
}

}  // namespace
}  // namespace reliability
