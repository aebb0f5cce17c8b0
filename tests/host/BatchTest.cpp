// The batch frame: the order of the virtual steps around the rows of the main query, and
// what runs when a step fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "host/Errors.h"
#include "host/Forms.h"
#include "support/FakeDecoder.h"
#include "support/QtApp.h"

namespace {

// A batch form that records its steps and can fail in any of them.
class RecordingBatch : public host::TfrmBatch {
 public:
  using TfrmBatch::TfrmBatch;

  void InitGo() override { Step("InitGo"); }
  void Init() override { Step("Init"); }
  // The step is recorded before MainSQL is set, so a run told to fail here leaves MainSQL as it
  // was.
  void MakeMainSQLCommand() override {
    Step("MakeMainSQLCommand");
    MainSQL = mainSql;
  }
  void OnBatchEnter() override { Step("OnBatchEnter"); }
  void BeforeMyBatch() override { Step("BeforeMyBatch"); }
  void DoMyBatch() override {
    Step("DoMyBatch");
    // isVisibleTo asks whether the bar would show if the form did. Several tests never show the
    // form, and there isVisible would be false whatever the batch does.
    progressShown = pgbMain->isVisibleTo(this);
    // The hook comes after Step, so it does not run when DoMyBatch is told to fail. It lets a test
    // look at the form while Go is still on the stack.
    if (duringDoMyBatch) duringDoMyBatch();
  }
  void AfterMyBatch() override { Step("AfterMyBatch"); }
  void FreeBatch() override { Step("FreeBatch"); }
  void OnBatchExit() override { Step("OnBatchExit"); }

  std::vector<std::string> steps;
  std::string failIn;  // the step that raises
  // A second step that raises in the same run, for a clean-up that fails after an earlier error.
  // Left empty it matches no step.
  std::string alsoFailIn;
  // The blanks around the text are deliberate: the first test expects the gateway to receive them
  // untrimmed.
  std::string mainSql = " select 1 ";
  bool progressShown = false;
  std::function<void()> duringDoMyBatch;

 private:
  // Records the name before it throws, so a failing step still appears in the list, followed by
  // whatever clean-up ran after it.
  void Step(const std::string& name) {
    steps.push_back(name);
    if (name == failIn || name == alsoFailIn) throw host::HostError(name + " failed");
  }
};

// The form is declared after the decoder and is therefore destroyed first, so the decoder outlives
// the form built on its context. TestApp comes first in SetUp because Qt widgets need an
// application object.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::TestApp();
    form = std::make_unique<RecordingBatch>(decoder.Context());
  }
  // Runs the batch and turns its HostError into text; an empty result means Go returned normally.
  // An exception of an unrelated type passes through and fails the test.
  std::string GoError() {
    try {
      form->Go();
    } catch (const host::HostError& e) {
      return e.what();
    }
    return {};
  }
  testsupport::FakeDecoder decoder;
  std::unique_ptr<RecordingBatch> form;
};

using Steps = std::vector<std::string>;

TEST_F(BatchTest, RunsTheStepsInOrderOncePerMainRow) {
  decoder.gateway.AddResult("select 1", testsupport::FakeGateway::Rows(3));
  EXPECT_FALSE(form->pgbMain->isVisibleTo(form.get()));
  form->Go();
  // Three rows give three pairs of BeforeMyBatch and DoMyBatch. With the four steps ahead of the
  // rows and the three after them, that makes 13 entries.
  EXPECT_EQ(form->steps,
            (Steps{"InitGo", "Init", "MakeMainSQLCommand", "OnBatchEnter", "BeforeMyBatch",
                   "DoMyBatch", "BeforeMyBatch", "DoMyBatch", "BeforeMyBatch", "DoMyBatch",
                   "AfterMyBatch", "FreeBatch", "OnBatchExit"}));
  EXPECT_EQ(form->BatchRowsDone(), 3);
  EXPECT_TRUE(form->progressShown);
  EXPECT_FALSE(form->pgbMain->isVisibleTo(form.get()));
  ASSERT_EQ(decoder.gateway.queried.size(), 1u);
  EXPECT_EQ(decoder.gateway.queried[0].sql, " select 1 ");
  EXPECT_EQ(form->ADOCmd->Connection, form->ADOCon);
}

// With no rows the pair of row steps drops out, but AfterMyBatch still runs: it belongs to the
// batch and not to a row.
TEST_F(BatchTest, AnEmptyMainQueryRunsNoRowStep) {
  decoder.gateway.AddResult("select 1", testsupport::FakeGateway::Rows(0));
  form->Go();
  EXPECT_EQ(form->steps, (Steps{"InitGo", "Init", "MakeMainSQLCommand", "OnBatchEnter",
                                "AfterMyBatch", "FreeBatch", "OnBatchExit"}));
  EXPECT_EQ(form->BatchRowsDone(), 0);
}

TEST_F(BatchTest, AFailedStepEndsTheBatchButTheCleanUpRuns) {
  // The result is added once and one form serves all the cases, so each pass also checks that the
  // failure before it left the form able to run again.
  decoder.gateway.AddResult("select 1", testsupport::FakeGateway::Rows(2));
  struct Case {
    std::string failIn;
    std::string alsoFailIn;
    std::string error;
    Steps steps;
  };
  const Case cases[] = {
      {"DoMyBatch",
       "",
       "DoMyBatch failed",
       {"InitGo", "Init", "MakeMainSQLCommand", "OnBatchEnter", "BeforeMyBatch", "DoMyBatch",
        "FreeBatch", "OnBatchExit"}},
      {"InitGo", "", "InitGo failed", {"InitGo", "FreeBatch", "OnBatchExit"}},
      {"AfterMyBatch",
       "",
       "AfterMyBatch failed",
       {"InitGo", "Init", "MakeMainSQLCommand", "OnBatchEnter", "BeforeMyBatch", "DoMyBatch",
        "BeforeMyBatch", "DoMyBatch", "AfterMyBatch", "FreeBatch", "OnBatchExit"}},
      // The first error is reported; a failing clean-up does not hide it.
      {"DoMyBatch",
       "FreeBatch",
       "DoMyBatch failed",
       {"InitGo", "Init", "MakeMainSQLCommand", "OnBatchEnter", "BeforeMyBatch", "DoMyBatch",
        "FreeBatch", "OnBatchExit"}},
      // A clean-up failure after a good batch is still a failure.
      {"OnBatchExit",
       "",
       "OnBatchExit failed",
       {"InitGo", "Init", "MakeMainSQLCommand", "OnBatchEnter", "BeforeMyBatch", "DoMyBatch",
        "BeforeMyBatch", "DoMyBatch", "AfterMyBatch", "FreeBatch", "OnBatchExit"}},
  };
  for (const auto& c : cases) {
    // The record grows across runs, so it is emptied before each case; otherwise the steps of the
    // previous case would stand in front.
    form->steps.clear();
    form->failIn = c.failIn;
    form->alsoFailIn = c.alsoFailIn;
    // GoError performs the run, so it has to come before the checks on steps, progress bar, cursor
    // and busy state.
    EXPECT_EQ(GoError(), c.error) << c.failIn;
    EXPECT_EQ(form->steps, c.steps) << c.failIn;
    EXPECT_FALSE(form->pgbMain->isVisibleTo(form.get()));
    // The override cursor belongs to the whole application and is kept on a stack. One left behind
    // by a failed batch would outlast the form and show in the following cases.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.failIn;
    EXPECT_FALSE(form->IsBusy());
  }
}

TEST_F(BatchTest, GoShowsTheFormBusyAndTheStagesItsStepsReport) {
  decoder.gateway.AddResult("select 1", testsupport::FakeGateway::Rows(1));
  form->show();
  // The starting values differ from the expected ones, so the checks fail if the hook never runs.
  // The hook only collects, and the expectations follow once Go has returned.
  struct Seen {
    Qt::CursorShape cursor = Qt::ArrowCursor;
    std::string goStage, stage;
    int value = -1, maximum = -1;
    bool progress = false, painted = false;
  } seen;
  form->duringDoMyBatch = [&]() {
    const QCursor* cursor = QApplication::overrideCursor();
    seen.cursor = cursor ? cursor->shape() : Qt::ArrowCursor;
    // Read before the first ShowBusy below, this is the stage that Go set itself; the step's own
    // text replaces it afterwards.
    seen.goStage = form->BusyStage();
    // What is pending runs at the next report, so the form repaints while the step goes on.
    QTimer::singleShot(0, [&seen]() { seen.painted = true; });
    form->ShowBusy("正在读取余额…");
    form->ShowBusyProgress(3, 10);
    seen.stage = form->BusyStage();
    seen.value = form->pgbMain->value();
    seen.maximum = form->pgbMain->maximum();
    seen.progress = form->pgbMain->isVisible();
  };
  form->Go();
  EXPECT_EQ(seen.cursor, Qt::WaitCursor);
  EXPECT_EQ(seen.goStage, "正在处理…");
  EXPECT_EQ(seen.stage, "正在读取余额…");
  EXPECT_EQ(seen.value, 3);
  EXPECT_EQ(seen.maximum, 10);
  EXPECT_TRUE(seen.progress);
  EXPECT_TRUE(seen.painted);
  // Done: the cursor once put back, however often the stages were shown.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(form->IsBusy());
  EXPECT_EQ(form->BusyStage(), "");
  EXPECT_FALSE(form->pgbMain->isVisible());
}

// While a step runs, the form's buttons show that they cannot be pressed; afterwards those
// that could be pressed before can be again (one disabled before stays so), the focus goes back
// where it was, and the status bar that shows the stage and progress is not cut off.
TEST_F(BatchTest, ABusyFormShowsItsButtonsDisabledAndItsStatusBarWhole) {
  decoder.gateway.AddResult("select 1", testsupport::FakeGateway::Rows(1));
  auto* bar = new QWidget(form.get());
  auto* layout = new QHBoxLayout(bar);
  auto* next = new QPushButton(QStringLiteral("下一步"), bar);
  auto* back = new QPushButton(QStringLiteral("上一步"), bar);
  auto* option = new QCheckBox(QStringLiteral("按本期余额的相反方向结转"), bar);
  for (QWidget* control : std::initializer_list<QWidget*>{next, back, option})
    layout->addWidget(control);
  form->ClientLayout()->addWidget(bar);
  // Disabled before the batch starts, this button tells restoring the earlier state apart from
  // simply enabling everything at the end.
  back->setEnabled(false);
  form->show();
  // Qt takes the focus away from a widget that gets disabled, so the batch has to put it back on
  // this button; the last check asks for that.
  next->setFocus();
  // Each flag starts at the opposite of what is expected, so a hook that does not run cannot pass
  // for a good result.
  struct {
    bool next = true, back = true, option = true, statusBarWhole = false;
  } busy;
  form->duringDoMyBatch = [&]() {
    form->ShowBusy("正在写入分录…");
    form->ShowBusyProgress(1, 2);
    // Pending layout requests are handled here, so the geometry read below takes in the stage text
    // and the progress bar just shown.
    QApplication::processEvents();
    busy.next = next->isEnabled();
    busy.back = back->isEnabled();
    busy.option = option->isEnabled();
    const QRect shown = form->StatusBar->geometry();
    // Whole means three things: the bar lies inside the form's rectangle, it is at least as high
    // as its own size hint, and at least as high as the progress bar asks for.
    busy.statusBarWhole = form->rect().contains(shown) &&
                          shown.height() >= form->StatusBar->sizeHint().height() &&
                          shown.height() >= form->pgbMain->sizeHint().height();
  };
  form->Go();
  EXPECT_FALSE(busy.next);
  EXPECT_FALSE(busy.back);
  EXPECT_FALSE(busy.option);
  EXPECT_TRUE(busy.statusBarWhole);
  EXPECT_TRUE(next->isEnabled());
  EXPECT_FALSE(back->isEnabled());
  EXPECT_TRUE(option->isEnabled());
  // Asks the form for its own focus widget, which does not depend on the form being the active
  // window.
  EXPECT_EQ(form->focusWidget(), next);
}

TEST_F(BatchTest, ABusyFormDoesNotCloseUntilItsStepIsDone) {
  decoder.gateway.AddResult("select 1", testsupport::FakeGateway::Rows(1));
  form->show();
  bool closedWhileBusy = true;
  // Tries to close from inside the running step. The refusal is final and not put off: the form is
  // still open after Go returns, and it takes a new close() to end it.
  form->duringDoMyBatch = [&]() { closedWhileBusy = form->close(); };
  form->Go();
  EXPECT_FALSE(closedWhileBusy);
  EXPECT_FALSE(form->IsClosed());
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(form->IsClosed());
}

TEST_F(BatchTest, MainQueryProblemsAreErrors) {
  // A text of blanks counts as no main query. The error comes before anything is sent to the
  // gateway, and the clean-up still runs to OnBatchExit.
  form->mainSql = "  ";
  EXPECT_EQ(GoError(), "No main query");
  EXPECT_EQ(form->steps.back(), "OnBatchExit");
  EXPECT_TRUE(decoder.gateway.queried.empty());

  form->mainSql = " select 1 ";
  // Here the failure comes from the query itself, after OnBatchEnter. No row step and no
  // AfterMyBatch may follow, just the two clean-up steps.
  decoder.gateway.onQuery = [](const testsupport::FakeGateway::Call&) {
    throw host::DbError("connection lost");
  };
  form->steps.clear();
  EXPECT_EQ(GoError(), "connection lost");
  EXPECT_EQ(form->steps, (Steps{"InitGo", "Init", "MakeMainSQLCommand", "OnBatchEnter", "FreeBatch",
                                "OnBatchExit"}));
}

TEST_F(BatchTest, FormCloseRunsTheBaseHandler) {
  host::TCloseAction action = host::caFree;
  // Called directly, the base handler must leave the action at caFree. The closed state is checked
  // after Close().
  form->FormClose(form.get(), action);
  EXPECT_EQ(action, host::caFree);
  form->Close();
  EXPECT_TRUE(form->IsClosed());
}

}  // namespace
