// The outcome the host decides from what a plug-in reported and what reached it: vouchers made
// are "made (not posted)", and a failure after they were committed names the step that failed
// as the batch frame and the partner calls told it, with what is left to do.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "host/Errors.h"
#include "host/PlugIn.h"
#include "runtime/RunOutcome.h"
#include "support/FakeGateway.h"
#include "support/QtApp.h"

namespace runtimetest {
namespace {

using runtime::RunOutcome;

host::ReportedVoucher Voucher(const std::string& number) {
  return {"01",
          "记账凭证",
          number,
          "20041231",
          host::Decimal::Parse("5372898.655"),
          host::Decimal::Parse("5372898.655"),
          57};
}

class Outcome : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::TestApp();
    session =
        std::make_unique<runtime::Session>(std::make_unique<testsupport::FakeGateway>(),
                                           std::make_unique<runtime::RecordingMessageSink>(), true);
    session->SetReceiveValue("_Parent", "CLI");
    session->SetReceiveValue("_ParamValue1", "20041231");
  }

  // The plug-in's report of a committed generation of `vouchers` (none: nothing to carry).
  void Report(const std::vector<host::ReportedVoucher>& vouchers) {
    host::RunReport report;
    report.kind =
        vouchers.empty() ? host::RunReport::Kind::kNothingToPost : host::RunReport::Kind::kPosted;
    report.period = "2004/12";
    report.vouchers = vouchers;
    session->ReportRun(report);
  }

  void Fail(const std::string& error) { session->HandleException(host::HostError(error)); }

  RunOutcome Decided(bool preview = false) {
    return runtime::DecideOutcome(*session, host::kPlugInClosed, preview);
  }

  std::unique_ptr<runtime::Session> session;
};

TEST_F(Outcome, VouchersMadeAreNotPostedYet) {
  Report({Voucher("20041200000003")});
  const RunOutcome made = Decided();
  EXPECT_EQ(made.kind, RunOutcome::Kind::kMade);
  EXPECT_EQ(made.exitStatus, 0);
  EXPECT_EQ(runtime::OutcomeLine(made),
            "made (not posted): 01-20041200000003 date 20041231 debit 5372898.66 credit "
            "5372898.66 lines 57");
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(runtime::OutcomeJson(
                                                       made, nullptr, nullptr)))
                               .object();
  EXPECT_EQ(json["outcome"].toString(), "made");

  Report({Voucher("20041200000004"), Voucher("20041200000005")});
  EXPECT_EQ(
      runtime::OutcomeLine(Decided()).rfind("made (not posted): 3 vouchers: 01-20041200000003 "
                                            "date 20041231",
                                            0),
      0u);
}

TEST_F(Outcome, NothingToCarryForwardSaysWhetherADateWasReceived) {
  Report({});
  EXPECT_EQ(runtime::OutcomeLine(Decided()), "nothing to carry forward: transfer month 2004/12");
  session->SetReceiveValue("_ParamValue1", "");
  const RunOutcome noDate = Decided();
  EXPECT_EQ(noDate.exitStatus, 0);
  EXPECT_EQ(runtime::OutcomeLine(noDate),
            "nothing to carry forward: no voucher date was received (_ParamValue1), so there is "
            "no month to carry forward");
  // An attended run takes its date in the wizard.
  session->SetReceiveValue("_Parent", "");
  EXPECT_EQ(runtime::OutcomeLine(Decided()), "nothing to carry forward: transfer month 2004/12");
}

TEST_F(Outcome, AFailureAfterTheCommitNamesItsStepAndHowToFinishIt) {
  struct Case {
    const char* name;
    int vouchers;
    std::function<void(runtime::Session&)> steps;  // what the run did before the failure
    const char* detail;
  };
  using host::BatchStage;
  const auto printout = [](runtime::Session& s) {
    s.EnteringBatchStage(BatchStage::kAfterStep);
    // VOLDA09 finds no voucher on this connection: the printout fails as it opens.
    EXPECT_THROW(s.OpenPartner("VOLDA09", {"01", "20041200000003"}), std::exception);
  };
  const Case cases[] = {
      {"the confirmation (its transaction, its parameters, its writes)", 1,
       [](runtime::Session& s) { s.EnteringBatchStage(BatchStage::kAfterStep); },
       "voucher 01-20041200000003 was made (not posted); its confirmation failed: E; to finish: "
       "volhost confirm 01-20041200000003 (do not make the voucher again)"},
      {"the confirmation of several vouchers", 2,
       [](runtime::Session& s) { s.EnteringBatchStage(BatchStage::kAfterStep); },
       "vouchers 01-20041200000003, 01-20041200000004 were made (not posted); its confirmation "
       "failed: E; to finish: volhost confirm --period 200412 (do not make the vouchers again)"},
      {"VOLDA09's printout", 1, printout,
       "voucher 01-20041200000003 was made (not posted); its printout failed: E; to finish: "
       "volhost voucher 01-20041200000003 shows what the printout would have (do not make the "
       "voucher again)"},
      {"the close, after the after-step", 1,
       [](runtime::Session& s) {
         s.EnteringBatchStage(BatchStage::kAfterStep);
         s.EnteringBatchStage(BatchStage::kEnd);
       },
       "voucher 01-20041200000003 was made (not posted); its close failed: E; nothing is left to "
       "finish (do not make the voucher again)"},
      {"between the report and the after-step",
       1,
       {},
       "voucher 01-20041200000003 was made (not posted); a later step failed: E; see to the step "
       "that failed (do not make the voucher again)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<host::ReportedVoucher> made;
    for (int i = 0; i < c.vouchers; ++i)
      made.push_back(Voucher("2004120000000" + std::to_string(3 + i)));
    Report(made);
    if (c.steps) c.steps(*session);
    Fail("E");
    const RunOutcome outcome = Decided();
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::kFailedAfterMaking);
    EXPECT_EQ(outcome.exitStatus, 3);
    EXPECT_EQ(outcome.detail, c.detail);
    EXPECT_EQ(outcome.vouchers.size(), made.size());
  }
}

TEST_F(Outcome, OnlyAFailureAfterACommittedVoucherIsExitStatusThree) {
  // The stages of a run that made nothing count for nothing.
  Report({});
  session->EnteringBatchStage(host::BatchStage::kAfterStep);
  Fail("E");
  EXPECT_EQ(Decided().exitStatus, 1);

  // A preview rolled everything back: a failure is a failure.
  SetUp();
  Report({Voucher("20041200000003")});
  session->EnteringBatchStage(host::BatchStage::kAfterStep);
  Fail("E");
  EXPECT_EQ(Decided(true).kind, RunOutcome::Kind::kFailed);

  // A second generation in the same session: its own stages, not the first one's.
  SetUp();
  Report({Voucher("20041200000003")});
  session->EnteringBatchStage(host::BatchStage::kAfterStep);
  session->EnteringBatchStage(host::BatchStage::kEnd);
  Report({Voucher("20041200000004")});
  session->EnteringBatchStage(host::BatchStage::kAfterStep);
  Fail("E");
  EXPECT_NE(Decided().detail.find("its confirmation failed: E"), std::string::npos);
}

// A commit whose outcome the server could not tell: neither made nor failed, and the month to
// look at; a later failure of another kind is what it is.
TEST_F(Outcome, ACommitOfUnknownOutcomeIsExitStatusFiveAndSaysWhereToLook) {
  session->HandleException(host::CommitOutcomeUnknownError("the server cannot be reached"));
  const RunOutcome unknown = Decided();
  EXPECT_EQ(unknown.kind, RunOutcome::Kind::kCommitUnknown);
  EXPECT_EQ(unknown.exitStatus, 5);
  const std::string line = runtime::OutcomeLine(unknown);
  EXPECT_EQ(line.rfind("unknown: the vouchers may have been made or not: ", 0), 0u) << line;
  EXPECT_NE(line.find("volhost vouchers --period 200412"), std::string::npos) << line;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(runtime::OutcomeJson(
                                                       unknown, nullptr, nullptr)))
                               .object();
  EXPECT_EQ(json["outcome"].toString(), "commit-unknown");
  EXPECT_EQ(json["exitStatus"].toInt(), 5);

  // Without a voucher date (a window's run) the unposted vouchers are where to look.
  SetUp();
  session->SetReceiveValue("_ParamValue1", "");
  session->HandleException(host::CommitOutcomeUnknownError("the server cannot be reached"));
  EXPECT_NE(Decided().detail.find("volhost vouchers --unposted"), std::string::npos);

  SetUp();
  session->HandleException(host::CommitOutcomeUnknownError("the server cannot be reached"));
  Fail("E");
  EXPECT_EQ(Decided().exitStatus, 1);
}

}  // namespace
}  // namespace runtimetest
