// What a user reads in the host's message boxes, and what standard error gets.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <iostream>
#include <memory>
#include <sstream>

#include "host/Errors.h"
#include "runtime/ErrorReport.h"
#include "runtime/MessageBoxes.h"
#include "runtime/MessageSink.h"
#include "support/QtApp.h"

namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ErrorReport, HeadlineSaysWhatFailedAndWhatToDoDetailKeepsTheEngineText) {
  // An exception_ptr keeps the thrown type, so one table can hold errors of different classes. The
  // DbError cases share a class and differ by SQLSTATE: 08001 is a ledger that cannot be opened,
  // 08S01 and 57P01 are a lost connection, and no state gives the general database headline.
  const struct {
    std::exception_ptr error;
    const char* headlineHas;
  } cases[] = {
      {std::make_exception_ptr(host::BusyError("another connection kept the write lock")),
       "请稍后再试"},
      {std::make_exception_ptr(host::DuplicateKeyError("KJSNDA")), "请再试一次"},
      {std::make_exception_ptr(host::TruncationError("KJSNDB.NDB003")), "栏位的长度"},
      {std::make_exception_ptr(host::NumericOverflowError("KJSNDB.NDB010")), "金额超出"},
      {std::make_exception_ptr(host::UnsupportedSqlError("merge")), "系统管理员"},
      {std::make_exception_ptr(host::DbError("Ledger database not found: x", "08001")),
       "无法打开账套"},
      {std::make_exception_ptr(host::DbError("server closed the connection", "08S01")), "连接中断"},
      {std::make_exception_ptr(host::DbError("terminating connection", "57P01")), "连接中断"},
      {std::make_exception_ptr(host::DbError("no such column: A.NBA031 [SQL logic error]")),
       "账套数据库操作失败"},
      {std::make_exception_ptr(host::RefusedError("The balance of account 6001 is NULL")),
       "没有写入任何内容"},
      {std::make_exception_ptr(host::HostError("Unknown partner module X")), "操作未能完成"},
      {std::make_exception_ptr(std::runtime_error("boom")), "操作未能完成"},
  };
  for (const auto& c : cases) {
    try {
      std::rethrow_exception(c.error);
    } catch (const std::exception& error) {
      // The error is caught by reference to its base class, so DescribeError still gets the object
      // with its real type.
      const runtime::ErrorReport report = runtime::DescribeError(error);
      EXPECT_TRUE(Contains(report.headline, c.headlineHas)) << report.headline;
      EXPECT_EQ(report.detail, error.what());
      EXPECT_EQ(runtime::ErrorLine(report), std::string("volhost: error: ") + error.what());
    }
  }
}

class MessageBoxes : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::TestApp();
    // The display name is what the tests expect as the title of each box, so it is set before a
    // box is made.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("volhost"));
  }
  // Answers the next box that opens, keeping its texts.
  void AnswerNextBox() {
    // Must be called before the box opens: the timer fires only once an event loop runs, which is
    // the box's own while it blocks the caller. If no message box is in front at that moment,
    // nothing is accepted and the kept texts stay as they were.
    QTimer::singleShot(0, [this]() {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        title = box->windowTitle().toStdString();
        text = box->text().toStdString();
        box->accept();
      }
    });
  }
  // Overwritten by each answered box, so after several boxes they hold the texts of the last one.
  std::string title;
  std::string text;
};

TEST_F(MessageBoxes, CodedMessageTitledWithTheProgramAndItsCodeInTheText) {
  // Made without a parent, so the test owns the box and must delete it. It is never shown; its
  // properties are read directly.
  const std::unique_ptr<QMessageBox> box(
      runtime::MakeMessageBox("320101002", "凭证 01-20041200000003 已生成。", nullptr));
  EXPECT_EQ(box->windowTitle().toStdString(), "volhost");
  EXPECT_EQ(box->text().toStdString(), "凭证 01-20041200000003 已生成。");
  // With no note given, the code stands alone here, without the blank line that follows a note.
  EXPECT_EQ(box->informativeText().toStdString(), "消息代码：320101002");
}

// The icon says what kind of message it is; the host's note stands between the text and the
// code.
TEST_F(MessageBoxes, CodedMessagesHaveTheIconOfTheirKindAndTheHostsNote) {
  const struct {
    runtime::MessageKind kind;
    QMessageBox::Icon icon;
  } kinds[] = {{runtime::MessageKind::kInformation, QMessageBox::Information},
               {runtime::MessageKind::kWarning, QMessageBox::Warning},
               {runtime::MessageKind::kError, QMessageBox::Critical}};
  for (const auto& kind : kinds) {
    const std::unique_ptr<QMessageBox> box(runtime::MakeMessageBox(
        "100001000", "凭证日期不可小于结账年月!", nullptr, kind.kind, "当前会计期间：2004年12月"));
    EXPECT_EQ(box->icon(), kind.icon);
    EXPECT_EQ(box->text().toStdString(), "凭证日期不可小于结账年月!");
    // The note comes first, then an empty line, then the code.
    EXPECT_EQ(box->informativeText().toStdString(),
              "当前会计期间：2004年12月\n\n消息代码：100001000");
  }
}

TEST_F(MessageBoxes, ErrorShowsTheHeadlineWithTheEngineTextAsDetails) {
  // The statement text belongs to the detail: the box shows the headline as its text and keeps the
  // engine's words for the expandable part.
  const runtime::ErrorReport report =
      runtime::DescribeError(host::DbError("no such column: A.NBA031 in statement: select 1"));
  const std::unique_ptr<QMessageBox> box(runtime::MakeErrorBox(report, nullptr));
  EXPECT_EQ(box->windowTitle().toStdString(), "volhost");
  EXPECT_EQ(box->text().toStdString(), report.headline);
  EXPECT_EQ(box->detailedText().toStdString(), report.detail);
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
}

TEST_F(MessageBoxes, EveryErrorTheWindowsShowGoesToStandardErrorToo) {
  std::ostringstream captured;
  // The stream's buffer is swapped for the test's own. It has to be put back before captured goes
  // out of scope, or std::cerr would write to a destroyed buffer.
  std::streambuf* saved = std::cerr.rdbuf(captured.rdbuf());
  auto sink = runtime::MakeDialogMessageSink();
  // Armed anew before each box, as one call answers one box; without it the modal box would wait
  // for a user.
  AnswerNextBox();
  sink->ShowError(runtime::DescribeError(host::BusyError("kept the write lock")));
  AnswerNextBox();
  sink->ShowMessage("203031003", "结转凭证日期不能为空。", 0, runtime::MessageKind::kWarning, "");
  std::cerr.rdbuf(saved);
  // Exactly one line: the error is written, the coded message shown after it is not. The words
  // before the colon come from BusyError, which puts them in front of the text it is given.
  EXPECT_EQ(captured.str(), "volhost: error: The database is busy: kept the write lock\n");
  EXPECT_EQ(title, "volhost");
  // These are the second box's texts, which replaced those of the error box.
  EXPECT_EQ(text, "结转凭证日期不能为空。");
}

}  // namespace
