// The database fails at the k-th statement of a whole run, for every k: afterwards the ledger is
// as it was (or, when the voucher was already committed, holds it whole), the error has reached
// the host, the form has closed or stays usable, and the same session generates again.
#include <gtest/gtest.h>

#include <set>

#include "Ledgers.h"
#include "data/Statements.h"
#include "host/Errors.h"
#include "host/PlugIn.h"
#include "plugin/FrmVOLda28.h"
#include "runtime/RunOutcome.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace reliability {
namespace {

using testsupport::FaultGateway;
using testsupport::LedgerFixture;

constexpr const char* kDate = "20040229";

enum class Start { kUnattended, kAttended };

// One start of the form on `run`: unattended through DsPlugIn, or attended with page two
// filled and "生成凭证" pressed (the form's statements counted from the press on).
class FormStart {
 public:
  FormStart(HostRun& run, Start start) : run_(run), start_(start) {}

  // Arms the failure (0: none) and runs; returns whether the run reported success.
  bool Run(int failAt) {
    if (start_ == Start::kUnattended) {
      run_.faults()->FailAt(failAt);
      return run_.Unattended(kDate) == host::kPlugInClosed && run_.session().errors().empty();
    }
    form_ = std::make_unique<volda28::TfrmVOLda28>(
        host::HostContext{&run_.session(), &run_.session().Connection()});
    if (!form_->BeforeStart()) return false;
    form_->edDate->SetText(kDate);
    run_.faults()->FailAt(failAt);
    Press();
    return form_->IsClosed() && run_.session().errors().empty();
  }

  // After a failure: the user presses again (or closes the form once the voucher is in).
  void Retry(bool voucherIn) {
    if (start_ == Start::kUnattended) {
      EXPECT_EQ(run_.Unattended(kDate), host::kPlugInClosed);
      return;
    }
    ASSERT_FALSE(form_->IsClosed()) << "the form stays open after a failed generation";
    if (voucherIn) {
      form_->Guard([this]() { form_->Close(); });
    } else {
      Press();
    }
    EXPECT_TRUE(form_->IsClosed());
  }

 private:
  void Press() {
    form_->Guard([this]() { form_->btnGenDataClick(form_->btnGenData); });
  }

  HostRun& run_;
  Start start_;
  std::unique_ptr<volda28::TfrmVOLda28> form_;
};

// Rows of the working table on the run's connection; 0 when it has none.
std::int64_t WorkingLines(HostRun& run) {
  try {
    auto cursor = run.session().gateway().query("select count(*) from #TMPNDB");
    return cursor->next() ? std::get<std::int64_t>(cursor->value(0)) : 0;
  } catch (const host::DbError&) {
    return 0;
  }
}

// The step after the commit that a failing statement belongs to.
std::string StepOf(const FaultGateway::Statement& statement) {
  const bool confirmation = statement.text.find("HOSTCONFIRM") != std::string::npos;
  if (statement.text.find("Drop Table") != std::string::npos) return "close";
  if (statement.kind == FaultGateway::Kind::Query)
    return statement.text.find("HOSTPARAM") != std::string::npos ? "confirmation" : "printout";
  // The confirmation's own transaction and its writes.
  const bool transaction =
      statement.kind == FaultGateway::Kind::Begin || statement.kind == FaultGateway::Kind::Commit;
  return confirmation || transaction ? "confirmation" : "close";
}

class StatementFaults : public ::testing::TestWithParam<Start> {};

TEST_P(StatementFaults, EveryStatementOfARunMayFail) {
  LedgerFixture ledger;
  FillBalances(ledger);

  // A run without failure: how many statements, where the voucher is committed, its lines.
  int statements = 0;
  int voucherCommit = 0;
  std::size_t lines = 0;
  {
    HostRun run(ledger.path(), {.faults = true});
    FormStart start(run, GetParam());
    ASSERT_TRUE(start.Run(0)) << run.Errors();
    const FaultGateway& faults = *run.faults();
    statements = faults.count();
    voucherCommit = faults.Find(FaultGateway::Kind::Commit, "",
                                faults.Find(FaultGateway::Kind::Execute, "insert into KJSNDA"));
    ASSERT_GT(voucherCommit, 0);
    lines = ledger.Lines("02", "20040200000001").size();
    ASSERT_EQ(ExpectWholeVouchers(ledger, lines), 1);
    RemoveVouchers(ledger);
  }
  ASSERT_GT(lines, 20u);
  const std::string before = ledger.Dump();

  for (int k = 1; k <= statements; ++k) {
    SCOPED_TRACE("statement " + std::to_string(k) + " of " + std::to_string(statements));
    HostRun run(ledger.path(), {.faults = true});
    FormStart start(run, GetParam());
    EXPECT_FALSE(start.Run(k));
    ASSERT_TRUE(run.faults()->failed()) << "the run ended before statement " << k;
    ASSERT_EQ(run.session().errors().size(), 1u) << run.Errors();
    // A working table that cannot be made is passed over in silence; the first working line
    // then finds no table.
    const std::string& failed = run.faults()->at(k).text;
    const bool workTable =
        failed == data::kDropWorkTableIfExists || failed == data::kCreateWorkTable;
    EXPECT_NE(run.Errors().find(workTable ? "no such table: temp.#TMPNDB" : "Injected failure"),
              std::string::npos)
        << run.Errors();
    EXPECT_FALSE(run.session().gateway().inTransaction());

    const bool voucherIn = k > voucherCommit;
    // The host's outcome: committed is committed, and names the step that failed after it.
    const runtime::RunOutcome outcome =
        runtime::DecideOutcome(run.session(), host::kPlugInClosed, false);
    if (voucherIn) {
      EXPECT_EQ(outcome.kind, runtime::RunOutcome::Kind::kFailedAfterMaking);
      EXPECT_EQ(outcome.exitStatus, 3);
      const std::string step = StepOf(run.faults()->at(k));
      EXPECT_NE(outcome.detail.find("voucher 02-20040200000001 was made (not posted); its " + step +
                                    " failed: Injected failure"),
                std::string::npos)
          << outcome.detail;
    } else {
      EXPECT_EQ(outcome.kind, runtime::RunOutcome::Kind::kFailed) << outcome.detail;
      EXPECT_EQ(outcome.exitStatus, 1);
    }
    if (voucherIn) {
      EXPECT_EQ(ExpectWholeVouchers(ledger, lines), 1);
    } else {
      EXPECT_TRUE(ledger.Dump() == before) << "the ledger changed";
      EXPECT_EQ(WorkingLines(run), 0) << "the working lines went with the transaction";
    }

    // The same session goes on as if nothing had happened.
    start.Retry(voucherIn);
    EXPECT_EQ(run.session().errors().size(), 1u) << run.Errors();
    EXPECT_EQ(ExpectWholeVouchers(ledger, lines),
              voucherIn && GetParam() == Start::kUnattended ? 2 : 1);
    RemoveVouchers(ledger);
    ASSERT_TRUE(ledger.Dump() == before) << "the ledger changed";
  }
  Figure(std::string("statements failed and survived, ") +
             (GetParam() == Start::kUnattended ? "unattended" : "attended"),
         std::to_string(statements));
}

INSTANTIATE_TEST_SUITE_P(Starts, StatementFaults,
                         ::testing::Values(Start::kUnattended, Start::kAttended),
                         [](const auto& info) {
                           return info.param == Start::kUnattended ? "Unattended" : "Attended";
                         });

// Several vouchers: the after-step stores their confirmations in a transaction of its own,
// whose begin and commit belong to the confirmation as its writes do. A failure at any
// statement after the generation's commit names the step it belongs to.
TEST(StatementFaultsOfSeveralVouchers, EachStepAfterTheCommitIsNamed) {
  LedgerFixture ledger;
  FillBalances(ledger, 600);
  int statements = 0;
  int voucherCommit = 0;
  {
    HostRun run(ledger.path(), {.faults = true});
    FormStart start(run, Start::kUnattended);
    ASSERT_TRUE(start.Run(0)) << run.Errors();
    const FaultGateway& faults = *run.faults();
    statements = faults.count();
    voucherCommit = faults.Find(FaultGateway::Kind::Commit, "",
                                faults.Find(FaultGateway::Kind::Execute, "insert into KJSNDA"));
    ASSERT_GT(voucherCommit, 0);
    RemoveVouchers(ledger);
  }
  std::set<std::string> steps;
  for (int k = voucherCommit + 1; k <= statements; ++k) {
    SCOPED_TRACE("statement " + std::to_string(k) + " of " + std::to_string(statements));
    HostRun run(ledger.path(), {.faults = true});
    FormStart start(run, Start::kUnattended);
    EXPECT_FALSE(start.Run(k));
    const runtime::RunOutcome outcome =
        runtime::DecideOutcome(run.session(), host::kPlugInClosed, false);
    EXPECT_EQ(outcome.exitStatus, 3);
    const std::string step = StepOf(run.faults()->at(k));
    steps.insert(step);
    EXPECT_NE(
        outcome.detail.find(" were made (not posted); its " + step + " failed: Injected failure"),
        std::string::npos)
        << outcome.detail;
    RemoveVouchers(ledger);
  }
  EXPECT_EQ(steps, (std::set<std::string>{"confirmation", "printout", "close"}));
}

}  // namespace
}  // namespace reliability
