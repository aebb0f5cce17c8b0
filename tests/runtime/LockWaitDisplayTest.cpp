// While another workstation holds the ledger's write lock, the form in front says how long it
// has waited and keeps painting; the wait ends in the busy error.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "SessionFixture.h"
#include "host/Errors.h"
#include "host/Forms.h"
#include "host/LockWait.h"
#include "runtime/ErrorReport.h"
#include "runtime/LockWaitDisplay.h"
#include "runtime/VoucherListWindow.h"

namespace runtimetest {
namespace {

TEST(LockWaitText, WholeSecondsWaited) {
  for (const auto& [ms, text] :
       std::vector<std::pair<int, std::string>>{{0, "等待账套… 0 秒"},
                                                {999, "等待账套… 0 秒"},
                                                {1000, "等待账套… 1 秒"},
                                                {14999, "等待账套… 14 秒"}})
    EXPECT_EQ(runtime::LockWaitText(ms), text) << ms;
}

class LockWaitDisplayTest : public SessionTest {
 protected:
  void TearDown() override {
    host::SetLockWaitObserver({});
    SessionTest::TearDown();
  }
};

// What the status bar of `window` shows at moments of a wait for a lock that another
// workstation holds for longer than the waiting connection's busy timeout.
struct Seen {
  std::string message;
  bool indicatorMoving = false;  // shown, and busy without a measure
  bool progressShown = false;    // the window's own progress bar, pgbMain
  bool stageShown = false;       // the step's stage, which the message stands over
};

TEST_F(LockWaitDisplayTest, TheFormInFrontShowsTheWaitWhileItLasts) {
  sqldb::SqliteOptions options;
  options.busyTimeoutMs = 1600;
  runtime::Session waiting(sqldb::OpenSqliteGateway(path, options),
                           std::make_unique<runtime::RecordingMessageSink>(), false);
  host::TfrmBatch form(host::HostContext{&waiting, &waiting.Connection()});
  form.show();
  runtime::ShowLockWaitsInForms();
  // The form is busy with a step that shows its progress, when the step meets the lock.
  form.ShowBusy("正在写入分录…");
  form.ShowBusyProgress(0, 10);

  const auto look = [&form]() {
    Seen seen;
    seen.message = form.StatusBar->currentMessage().toStdString();
    const QProgressBar* indicator = runtime::LockWaitIndicator(*form.StatusBar);
    seen.indicatorMoving = indicator && indicator->isVisible() && indicator->maximum() == 0;
    seen.progressShown = form.pgbMain->isVisible();
    seen.stageShown = form.findChild<QLabel*>(QStringLiteral("BusyStage"))->isVisible();
    return seen;
  };
  session->gateway().begin();  // another workstation holds the write lock
  Seen atOnce, afterASecond;
  QTimer::singleShot(150, [&]() { atOnce = look(); });
  QTimer::singleShot(1200, [&]() { afterASecond = look(); });
  try {
    waiting.gateway().begin();
    ADD_FAILURE() << "took a lock that another connection holds";
  } catch (const host::BusyError& error) {
    EXPECT_NE(runtime::DescribeError(error).headline.find("请稍后再试"), std::string::npos);
  }
  session->gateway().rollback();
  // The timers ran during the wait: the windows kept processing their events meanwhile.
  EXPECT_EQ(atOnce.message, "等待账套… 0 秒");
  EXPECT_TRUE(atOnce.indicatorMoving);
  EXPECT_FALSE(atOnce.progressShown) << "the indicator stands in for the progress bar";
  EXPECT_FALSE(atOnce.stageShown) << "the message stands alone";
  EXPECT_FALSE(afterASecond.stageShown);
  EXPECT_EQ(afterASecond.message, "等待账套… 1 秒");
  EXPECT_TRUE(afterASecond.indicatorMoving);
  // Once the wait is over, the step's own stage and progress come back.
  QTest::qWait(600);
  const Seen after = look();
  EXPECT_EQ(after.message, "");
  EXPECT_FALSE(after.indicatorMoving);
  EXPECT_TRUE(after.progressShown);
  EXPECT_TRUE(after.stageShown);
  EXPECT_EQ(form.BusyStage(), "正在写入分录…");
  form.EndBusy();

  // A step that ends before the wait is seen to be over keeps its progress bar hidden.
  form.ShowBusy("正在写入分录…");
  form.ShowBusyProgress(0, 10);
  QTimer::singleShot(100, [&]() { form.EndBusy(); });
  session->gateway().begin();
  EXPECT_THROW(waiting.gateway().begin(), host::BusyError);
  session->gateway().rollback();
  QTest::qWait(600);
  EXPECT_FALSE(form.pgbMain->isVisible());
  EXPECT_EQ(form.StatusBar->currentMessage().toStdString(), "");
}

// A window of the host that is no form, here the list of vouchers, shows the wait the same way.
TEST_F(LockWaitDisplayTest, TheListOfVouchersShowsTheWaitToo) {
  sqldb::SqliteOptions options;
  options.busyTimeoutMs = 600;
  auto waiting = sqldb::OpenSqliteGateway(path, options);
  runtime::VoucherListWindow list({}, {});
  list.show();
  QApplication::setActiveWindow(&list);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
  runtime::ShowLockWaitsInForms();
  session->gateway().begin();
  std::string shown;
  bool moving = false;
  QTimer::singleShot(200, [&]() {
    shown = list.StatusBar()->currentMessage().toStdString();
    const QProgressBar* indicator = runtime::LockWaitIndicator(*list.StatusBar());
    moving = indicator && indicator->isVisible() && indicator->maximum() == 0;
  });
  EXPECT_THROW(waiting->begin(), host::BusyError);
  session->gateway().rollback();
  EXPECT_EQ(shown, "等待账套… 0 秒");
  EXPECT_TRUE(moving);
}

}  // namespace
}  // namespace runtimetest
