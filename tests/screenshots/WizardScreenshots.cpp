// Pictures of the windows for the documentation: the real wizard on a ledger given by
// VOLDA_SCREENSHOT_DB, attended, blocked and waiting for the ledger, then the voucher window of
// the voucher it generates with its export dialog, the offer to show it, a message box, a
// warning with the host's note, an error box and the calendar, saved as PNG files into
// VOLDA_SCREENSHOT_DIR.
// Without both variables there is nothing to do (scripts/screenshots.sh sets them).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "data/Names.h"
#include "host/Errors.h"
#include "host/LockWait.h"
#include "ledger/VoucherList.h"
#include "plugin/FrmVOLda28.h"
#include "runtime/HostNotes.h"
#include "runtime/Localization.h"
#include "runtime/LockWaitDisplay.h"
#include "runtime/MessageBoxes.h"
#include "runtime/MessageSink.h"
#include "runtime/PartnerDialogs.h"
#include "runtime/Session.h"
#include "runtime/VoucherListWindow.h"
#include "runtime/VoucherWindow.h"
#include "runtime/WindowRun.h"
#include "sql/SqliteGateway.h"
#include "support/ModalDialogs.h"
#include "support/QtApp.h"

namespace volda28 {
namespace {

// A CJK font for every text of the form, so that no character falls back to a missing glyph.
void UseCjkFont() {
  for (const char* family : {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Noto Sans CJK SC"}) {
    if (QFontDatabase::families().contains(QString::fromUtf8(family))) {
      QFont font(QString::fromUtf8(family));
      font.setPixelSize(13);
      QApplication::setFont(font);
      return;
    }
  }
}

// What a workstation's screen holds, beyond the offscreen screen's 800 by 600.
constexpr QSize kWorkstationScreen(1280, 720);

class WizardScreenshots : public testing::Test {
 protected:
  void SetUp() override {
    const char* db = std::getenv("VOLDA_SCREENSHOT_DB");
    const char* dir = std::getenv("VOLDA_SCREENSHOT_DIR");
    if (!db || !dir) GTEST_SKIP() << "VOLDA_SCREENSHOT_DB and VOLDA_SCREENSHOT_DIR not set";
    outDir_ = QString::fromLocal8Bit(dir);
    QDir().mkpath(outDir_);
    testsupport::TestApp();
    UseCjkFont();
    runtime::SetUpLocale(*qApp);
    QApplication::setApplicationDisplayName(QStringLiteral("volhost"));
    db_ = db;
    session_ = std::make_unique<runtime::Session>(sqldb::OpenSqliteGateway(db),
                                                  std::make_unique<runtime::RecordingMessageSink>(),
                                                  /*headless=*/true);
    session_->SetLedgerOption("--db demo.sqlite");
  }

  // A form started attended and shown, on page one.
  std::unique_ptr<TfrmVOLda28> OpenForm() {
    auto form =
        std::make_unique<TfrmVOLda28>(host::HostContext{session_.get(), &session_->Connection()});
    EXPECT_TRUE(form->BeforeStart());
    form->show();
    // The offscreen screen is small; the form grows as on a screen of a workstation.
    form->resize(form->size().expandedTo(form->sizeHint()));
    QApplication::processEvents();
    return form;
  }

  void Save(QWidget& form, const char* name) {
    QApplication::processEvents();
    const QString path = QDir(outDir_).filePath(QString::fromLatin1(name));
    ASSERT_TRUE(form.grab().save(path, "PNG")) << path.toStdString();
    std::printf("saved %s\n", path.toLocal8Bit().constData());
  }

  std::unique_ptr<runtime::Session> session_;
  std::string db_;
  QString outDir_;
};

TEST_F(WizardScreenshots, PageOneAndPageTwoReadyAndBlocked) {
  {
    auto form = OpenForm();
    ASSERT_GT(form->ADODataSet1->RecordCount(), 0) << "the ledger has no carry-forward account";
    form->gdData->setCurrentIndex(form->gdData->model()->index(0, 0));
    Save(*form, "wizard-page1-accounts.png");
    QTest::mouseClick(form->btnNext, Qt::LeftButton);
    ASSERT_EQ(form->pgBatch->ActivePageIndex(), 1);
    EXPECT_TRUE(form->btnGenData->isEnabled()) << "page two is blocked on this ledger";
    Save(*form, "wizard-page2-ready.png");
  }
  {
    // While another workstation holds the ledger, the status bar says how long the wait is.
    auto form = OpenForm();
    runtime::ShowLockWaitsInForms();
    QTest::mouseClick(form->btnNext, Qt::LeftButton);
    form->ShowBusy("正在写入分录…");
    form->ShowBusyProgress(0, 1);
    host::ReportLockWait(3400);
    Save(*form, "wizard-lock-wait.png");
    form->EndBusy();
    host::SetLockWaitObserver({});
  }
  {
    // A voucher type with manual numbering chosen before page two is entered.
    auto manual = session_->gateway().query("select NUA001 from KJSNUA where NUA006 = :MODE",
                                            {std::string(data::kManualNumbering)});
    ASSERT_TRUE(manual->next()) << "the ledger has no voucher type with manual numbering";
    const std::string code = std::get<std::string>(manual->value(0));
    manual.reset();
    auto form = OpenForm();
    form->cboVoucherType->SetText(form->cboVoucherType->GetComboDisplay(code));
    ASSERT_EQ(form->cboVoucherType->GetValue(), code);
    QTest::mouseClick(form->btnNext, Qt::LeftButton);
    EXPECT_FALSE(form->lbl01->isHidden());
    Save(*form, "wizard-page2-blocked-manual-numbering.png");
    form.reset();

    // Chosen on page two after its checks: "生成凭证" checks again, makes nothing and leaves
    // the type list to choose another.
    form = OpenForm();
    QTest::mouseClick(form->btnNext, Qt::LeftButton);
    ASSERT_TRUE(form->lbl01->isHidden());
    form->cboVoucherType->SetText(form->cboVoucherType->GetComboDisplay(code));
    QTest::mouseClick(form->btnGenData, Qt::LeftButton);
    EXPECT_FALSE(form->IsClosed());
    EXPECT_FALSE(form->lbl01->isHidden());
    EXPECT_FALSE(form->cboVoucherType->isHidden());
    Save(*form, "wizard-page2-manual-numbering-on-generate.png");
  }
  {
    // An unposted voucher in the open period, written in a transaction that is rolled back.
    host::Gateway& gateway = session_->gateway();
    gateway.begin();
    gateway.execute(
        "insert into KJSNDA (NDA001, NDA002, NDA003, NDA011) values (:NDA001,"
        " :NDA002, :NDA003, :NDA011)",
        {std::string("01"), std::string("UNPOSTED01"), std::string("20041215"), std::string("F")});
    auto form = OpenForm();
    QTest::mouseClick(form->btnNext, Qt::LeftButton);
    EXPECT_FALSE(form->lbl02->isHidden());
    // The host's note under the warning names the voucher.
    auto* note = form->findChild<QLabel*>(QStringLiteral("lbl02Note"));
    EXPECT_TRUE(note && note->isVisible() && note->text().contains(QStringLiteral("UNPOSTED01")));
    Save(*form, "wizard-page2-blocked-unposted.png");
    form.reset();
    gateway.rollback();
  }
}

// Runs after the wizard's pictures: the generation leaves an unposted voucher behind.
TEST_F(WizardScreenshots, VoucherWindowMessagesAndCalendar) {
  session_->SetReceiveValue("_Parent", "CLI");
  session_->SetReceiveValue("_ParamValue1", "20041231");
  std::ostringstream printout;
  session_->SetVoucherOutput(&printout);
  OpenForm();
  ASSERT_FALSE(session_->partnerCalls().empty()) << "the unattended run opened no voucher";
  const runtime::PartnerCall& voucher = session_->partnerCalls().back();
  ASSERT_EQ(voucher.args.size(), 2u);
  const std::string name = voucher.args[0] + "-" + voucher.args[1];
  {
    // The totals are in view from the start, however many lines.
    runtime::VoucherWindow window(
        runtime::ReadVoucher(session_->gateway(), voucher.args[0], voucher.args[1]));
    window.show();
    window.resize(kWorkstationScreen);
    Save(window, "voucher-window.png");
    // 导出 PDF asks in Chinese, the paper being the file's type; the status bar says where the
    // file went.
    // A folder of a name that stays, so that the picture does too.
    const QString exports = QDir::temp().filePath(QStringLiteral("凭证导出"));
    QDir().mkpath(exports);
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(exports);
    testsupport::OnModal<QFileDialog>([this](QFileDialog* dialog) {
      dialog->resize(760, 420);
      Save(*dialog, "export-dialog.png");
      dialog->reject();
    });
    window.PdfButton()->click();
    window.ExportPdfTo("凭证-" + name + ".pdf");
    Save(window, "voucher-window-exported.png");
    QDir::setCurrent(cwd);
    QDir(exports).removeRecursively();
  }
  {
    // Once the wizard has closed on the voucher it made, volhost offers to show it.
    runtime::Session windows(sqldb::OpenSqliteGateway(db_),
                             std::make_unique<runtime::RecordingMessageSink>(), false);
    windows.ReportRun(session_->reports().back());
    std::unique_ptr<QMessageBox> box(runtime::MakeVouchersMadeBox(windows));
    ASSERT_NE(box, nullptr);
    box->show();
    Save(*box, "vouchers-made-box.png");
  }
  {
    // A date before the open period: the plug-in's text, the host's note and a warning's icon.
    const std::string open = runtime::OpenPeriodNote(
        session_->gateway(),
        [this](int node, const std::string& key) { return session_->GetInfo(node, key); });
    std::unique_ptr<QMessageBox> box(runtime::MakeMessageBox(
        "100001000", "凭证日期不可小于结账年月!", nullptr, runtime::MessageKind::kWarning, open));
    box->show();
    Save(*box, "warning-box.png");
  }
  {
    // VOLDA09 on several vouchers, here those of the demo company.
    runtime::VoucherListWindow list(ledger::ListVouchers(session_->gateway(), {}), {});
    list.show();
    Save(list, "voucher-list-window.png");
  }
  {
    std::unique_ptr<QMessageBox> box(
        runtime::MakeMessageBox("320101002", "凭证 " + name + " 已生成。", nullptr));
    box->show();
    Save(*box, "message-box.png");
  }
  {
    std::unique_ptr<QMessageBox> box(runtime::MakeErrorBox(
        runtime::DescribeError(
            host::BusyError("another connection kept the write lock for more than 15000 ms")),
        nullptr));
    box->show();
    Save(*box, "error-box.png");
  }
  {
    runtime::CalendarDialog calendar("20041231");
    calendar.show();
    Save(calendar, "calendar.png");
  }
}

}  // namespace
}  // namespace volda28
