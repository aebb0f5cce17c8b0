// After the wizard closed on the vouchers it made, the host offers to open them.
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

#include "SessionFixture.h"
#include "runtime/VoucherListWindow.h"
#include "runtime/VoucherWindow.h"
#include "runtime/WindowRun.h"
#include "support/ModalDialogs.h"

namespace runtimetest {
namespace {

using testsupport::OnModal;

// The fixture holds two sessions: the inherited `session`, which serves as the headless case, and
// `windows`, whose last constructor argument is false so that it may show windows. Tests report a
// run through Made and then ask for the offer.
class WindowRunTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The numbers below are the ones that tests pass to Made, and the list test counts on there
    // being exactly these two.
    Exec("insert into KJSNUA (NUA001, NUA002, NUA006) values ('01', '记账凭证', '2')");
    for (const char* number : {"20041200000003", "20041200000004"})
      Exec(
          "insert into KJSNDA (NDA001, NDA002, NDA003, NDA009, NDA011) values ('01', :NDA002,"
          " '20041231', 'admin', 'F')",
          {std::string(number)});
    windows = std::make_unique<runtime::Session>(
        sqldb::OpenSqliteGateway(path), std::make_unique<runtime::RecordingMessageSink>(), false);
  }

  // What the plug-in reports once it made `numbers`.
  void Made(runtime::Session& made, const std::vector<std::string>& numbers) {
    // Only a report is built here and nothing is written to the ledger, so `numbers` must be among
    // the vouchers that SetUp inserted if a window is to show them.
    host::RunReport report;
    report.kind = host::RunReport::Kind::kPosted;
    for (const std::string& number : numbers) {
      host::ReportedVoucher voucher;
      voucher.type = "01";
      voucher.typeName = "记账凭证";
      voucher.number = number;
      report.vouchers.push_back(voucher);
    }
    made.ReportRun(report);
  }

  std::unique_ptr<runtime::Session> windows;
};

TEST_F(WindowRunTest, OneVoucherMadeOpensInItsWindow) {
  Made(*windows, {"20041200000003"});
  std::string asked, shown;
  // The handler is set before OfferVouchersMade, whose modal box would otherwise wait for a click
  // that never comes. The handler for the voucher window is set before the default button is
  // clicked for the same reason.
  OnModal<QMessageBox>([&](QMessageBox* box) {
    asked = box->text().toStdString();
    OnModal<runtime::VoucherWindow>([&](runtime::VoucherWindow* window) {
      shown = window->Voucher().number;
      window->CloseButton()->click();
    });
    box->defaultButton()->click();  // 查看
  });
  runtime::OfferVouchersMade(*windows);
  EXPECT_EQ(asked, "已生成凭证 记账凭证 01-20041200000003，尚未记账。现在查看这张凭证吗？");
  EXPECT_EQ(shown, "20041200000003");
  EXPECT_TRUE(windows->partnerCalls().empty()) << "the plug-in opened nothing";
}

TEST_F(WindowRunTest, SeveralVouchersMadeOpenInTheirList) {
  Made(*windows, {"20041200000003", "20041200000004"});
  std::string asked;
  int rows = 0;
  OnModal<QMessageBox>([&](QMessageBox* box) {
    asked = box->text().toStdString();
    OnModal<runtime::VoucherListWindow>([&](runtime::VoucherListWindow* list) {
      // The count is copied out while the list is open, as the window is gone when the checks run.
      rows = list->List()->rowCount();
      list->CloseButton()->click();
    });
    box->defaultButton()->click();
  });
  runtime::OfferVouchersMade(*windows);
  // With several vouchers the text gives their count and the first and last number, here 2, ...03
  // and ...04.
  EXPECT_EQ(asked,
            "已生成 2 张凭证（记账凭证 01-20041200000003 至 01-20041200000004），尚未记账。现在查看"
            "凭证列表吗？");
  EXPECT_EQ(rows, 2);
}

TEST_F(WindowRunTest, NothingIsOfferedWhenNothingIsLeftToShow) {
  // Nothing made; made but shown already by VOLDA09; a headless run; a nothing-to-carry run.
  runtime::Session nothing(sqldb::OpenSqliteGateway(path),
                           std::make_unique<runtime::RecordingMessageSink>(), false);
  // A null box means that there is nothing to offer. This session has had no report at all, while
  // `quiet` gets one without vouchers.
  EXPECT_EQ(runtime::MakeVouchersMadeBox(nothing), nullptr);
  runtime::Session quiet(sqldb::OpenSqliteGateway(path),
                         std::make_unique<runtime::RecordingMessageSink>(), false);
  quiet.ReportRun({});
  EXPECT_EQ(runtime::MakeVouchersMadeBox(quiet), nullptr);
  Made(*session, {"20041200000003"});
  EXPECT_EQ(runtime::MakeVouchersMadeBox(*session), nullptr) << "headless";
  Made(*windows, {"20041200000003"});
  OnModal<runtime::VoucherWindow>([](runtime::VoucherWindow* window) { window->close(); });
  // The arguments are the type and number that Made reported, so the voucher shown is the one that
  // would have been offered.
  windows->OpenPartner("VOLDA09", {"01", "20041200000003"});
  EXPECT_EQ(runtime::MakeVouchersMadeBox(*windows), nullptr) << "VOLDA09 showed it";
}

// 不查看 leaves it at that.
TEST_F(WindowRunTest, TheOfferCanBeDeclined) {
  Made(*windows, {"20041200000003"});
  // The flag proves that a button with this text was found and clicked.
  bool declined = false;
  OnModal<QMessageBox>([&](QMessageBox* box) {
    for (QAbstractButton* button : box->buttons())
      if (button->text() == QStringLiteral("不查看")) {
        declined = true;
        button->click();
      }
  });
  runtime::OfferVouchersMade(*windows);
  EXPECT_TRUE(declined);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace runtimetest
