// A generation tells what it is doing: reading the balances, then writing the lines, row by
// row up to the last one; a window shows it as the form's busy state.
#include <gtest/gtest.h>

#include "data/Statements.h"
#include "generation/CarryForward.h"
#include "generation/WorkTable.h"
#include "plugin/FrmVOLda28.h"
#include "support/FakeDecoder.h"
#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace volda28 {
namespace {

// Watches a generation from two sides: a recorder handed to CarryForward collects stages and row
// counts in the order they arrive, and a fake host samples the form's busy flag whenever a message
// comes up. The first test calls the generator without a form; the others run it through the form
// and check that the busy state is over afterwards.
struct Recorded : CarryForwardProgress {
  void Entered(Stage stage) override { stages.push_back(stage); }
  void RowsWritten(int done, int total) override { rows.emplace_back(done, total); }
  std::vector<Stage> stages;
  std::vector<std::pair<int, int>> rows;
};

TEST(Progress, StagesAndRowsOfAGeneration) {
  testsupport::LedgerFixture ledger;
  ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
  ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
  // Three departments on one account give three balance rows, hence the total of 3 expected below.
  for (const char* department : {"D1", "D2", "D3"})
    ledger.AddBalance({.account = "5101", .credit = 100, .department = department});
  testsupport::LedgerSession run(ledger);
  testsupport::TestApp();
  CarryForwardRequest request;
  request.way = Way::kUnattended;
  request.transferMonth = "2004/01";
  request.voucherDate = "20040131";
  request.voucherType = "02";
  // No form prepares the work table here, so the test creates it before CarryForward; an empty
  // string means success.
  ASSERT_EQ(CreateWorkTable(run.session()), "");
  Recorded progress;
  const CarryForwardOutcome outcome = CarryForward(request, run.session(), "", &progress);
  ASSERT_EQ(outcome.kind, CarryForwardOutcome::Kind::kPosted);
  EXPECT_EQ(progress.stages,
            (std::vector<CarryForwardProgress::Stage>{CarryForwardProgress::Stage::kReadingBalances,
                                                      CarryForwardProgress::Stage::kWritingLines}));
  // Counting starts at 1, not 0, and the last call has done equal to total.
  EXPECT_EQ(progress.rows, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

// A host that notes whether the form was busy when each message came up.
struct BusyWhenShown : testsupport::FakeDecoder {
  int QORMsgDlg(const std::string& code, const host::TextList& args, int buttons,
                const std::string& text) override {
    // Sampled before the base class answers, so it is the state at the moment the message appears.
    busy.push_back(form != nullptr && form->IsBusy());
    return FakeDecoder::QORMsgDlg(code, args, buttons, text);
  }
  // Not owned, and null until the form exists: the form is built from this decoder's context, so
  // the decoder has to come first.
  TfrmVOLda28* form = nullptr;
  std::vector<bool> busy;
};

TEST(Progress, TheCompletionMessageComesAfterTheBusyState) {
  testsupport::TestApp();
  BusyWhenShown decoder;
  decoder.gateway.AddResult(data::kMainQuery, testsupport::FakeGateway::Rows(1));
  // Column names but no rows: there is nothing to carry forward, and the run ends with message
  // 320101001.
  decoder.gateway.AddResult(
      "FROM KJSNFA",
      testsupport::FakeGateway::Texts(
          {"AMOUNTBB", "AMOUNTYB", "NUM",     "NFA001",  "NFA004",  "NFA005",  "NFA006",
           "NFA007",   "NFA008",   "NFA009",  "ANBA008", "ANBA015", "BNBA001", "BNBA012",
           "BNBA013",  "BNBA015",  "BNBA017", "BNBA018", "BNBA023", "BNBA019"},
          {}));
  TfrmVOLda28 form(decoder.Context());
  decoder.form = &form;
  form.txtMonth->SetText("2004/05");
  form.Go();
  EXPECT_EQ(decoder.MessageCodes(), std::vector<std::string>{"320101001"});
  // One entry, so one message was shown, and the form was no longer busy by then.
  EXPECT_EQ(decoder.busy, std::vector<bool>{false});
  EXPECT_FALSE(form.IsBusy());
}

TEST(Progress, TheFormIsBusyOnlyWhileItGenerates) {
  testsupport::LedgerFixture ledger;
  ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
  ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
  ledger.AddBalance({.account = "5101", .credit = 100});
  testsupport::LedgerSession run(ledger);
  auto form = testsupport::GenerateAttended(run);
  // Makes sure that vouchers were really generated; a form that never started would pass the idle
  // checks below as well.
  ASSERT_EQ(form->LastOutcome().kind, CarryForwardOutcome::Kind::kPosted);
  EXPECT_FALSE(form->IsBusy());
  EXPECT_TRUE(form->BusyStage().empty());
  EXPECT_FALSE(form->pgbMain->isVisible());
}

}  // namespace
}  // namespace volda28
