// While another workstation holds the ledger's write lock, the form in front says how long it
// has waited and keeps painting; the wait ends in the busy error.
#include <QStatusBar>
#include <QTimer>

#include "SessionFixture.h"
#include "host/Errors.h"
#include "host/Forms.h"
#include "host/LockWait.h"
#include "runtime/ErrorReport.h"
#include "runtime/LockWaitDisplay.h"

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

TEST_F(LockWaitDisplayTest, TheFormInFrontShowsTheWaitWhileItLasts) {
  sqldb::SqliteOptions options;
  options.busyTimeoutMs = 1600;
  runtime::Session waiting(sqldb::OpenSqliteGateway(path, options),
                           std::make_unique<runtime::RecordingMessageSink>(), false);
  host::TfrmBatch form(host::HostContext{&waiting, &waiting.Connection()});
  form.show();
  runtime::ShowLockWaitsInForms();

  session->gateway().begin();  // another workstation holds the write lock
  std::string shownAfterASecond;
  QTimer::singleShot(1200,
                     [&]() { shownAfterASecond = form.StatusBar->currentMessage().toStdString(); });
  try {
    waiting.gateway().begin();
    ADD_FAILURE() << "took a lock that another connection holds";
  } catch (const host::BusyError& error) {
    EXPECT_NE(runtime::DescribeError(error).headline.find("请稍后再试"), std::string::npos);
  }
  session->gateway().rollback();
  // The timer ran during the wait: the windows kept processing their events meanwhile.
  EXPECT_EQ(shownAfterASecond, "等待账套… 1 秒");
}

}  // namespace
}  // namespace runtimetest
