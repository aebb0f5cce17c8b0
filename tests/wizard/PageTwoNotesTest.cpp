// Blocked page two says how to go on: under the plug-in's own warning, the host names the
// unposted vouchers and the command that posts them; under the plug-in's own message about a
// date before the open period, it names the open period.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <memory>

#include "data/MessageCodes.h"
#include "plugin/FrmVOLda28.h"
#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"

namespace volda28 {
namespace {

using testsupport::Account;
using testsupport::Balance;

constexpr int kPageTwo = 1;

class PageTwoNotes : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::TestApp();
    Account income;
    income.code = "6001";
    income.name = "主营业务收入";
    income.profitAccount = "4103";
    ledger.AddAccount(income);
    Account profit;
    profit.code = "4103";
    profit.name = "本年利润";
    profit.accountClass = "4";
    profit.carryForward = "F";
    ledger.AddAccount(profit);
    Balance balance;
    balance.account = "6001";
    balance.credit = 1000;
    ledger.AddBalance(balance);
  }

  // The form started attended and shown on page two.
  void StartOnPageTwo() {
    form.reset();
    run = std::make_unique<testsupport::LedgerSession>(ledger);
    run->session().SetLedgerOption("--db ledger.db");
    form = testsupport::MakeForm(*run);
    ASSERT_TRUE(form->BeforeStart());
    form->show();
    QTest::mouseClick(form->btnNext, Qt::LeftButton);
    ASSERT_EQ(form->pgBatch->ActivePageIndex(), kPageTwo);
  }

  QLabel* Note() const { return form->findChild<QLabel*>(QStringLiteral("lbl02Note")); }

  void Unposted(const std::string& number, const std::string& date) {
    ledger.Exec(
        "insert into KJSNDA (NDA001, NDA002, NDA003, NDA011) values ('02', :NDA002, :NDA003, 'F')",
        {number, date});
  }

  testsupport::LedgerFixture ledger;
  std::unique_ptr<testsupport::LedgerSession> run;
  std::unique_ptr<TfrmVOLda28> form;
};

TEST_F(PageTwoNotes, TheUnpostedVouchersAreNamedWithTheWayToPostThem) {
  Unposted("200401000009", "20040120");
  Unposted("200401000008", "20040105");
  StartOnPageTwo();
  ASSERT_FALSE(form->lbl02->isHidden());
  EXPECT_EQ(form->lbl02->text().toStdString(), "本期有未记账凭证，无法做损益结转。")
      << "the plug-in's own text stays";
  QLabel* note = Note();
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text().toStdString(),
            "本期（2004年1月）有 2 张未记账凭证：\n"
            "02-200401000008　2004年1月5日\n"
            "02-200401000009　2004年1月20日\n"
            "记账后再做损益结转：volhost post --db ledger.db --period 200401（不需要的凭证用 "
            "volhost delete 删除）");

  // Once they are posted, the next entry to page two is ready, and the note is gone with the
  // warning.
  ledger.Exec("update KJSNDA set NDA011 = 'T'");
  QTest::mouseClick(form->btnPrior, Qt::LeftButton);
  QTest::mouseClick(form->btnNext, Qt::LeftButton);
  EXPECT_TRUE(form->lbl02->isHidden());
  EXPECT_TRUE(note->isHidden());
  EXPECT_TRUE(form->btnGenData->isEnabled());
}

TEST_F(PageTwoNotes, ADateBeforeTheOpenPeriodIsToldWhichPeriodIsOpen) {
  StartOnPageTwo();
  EXPECT_TRUE(Note()->isHidden()) << "no unposted voucher, no note";
  form->edDate->SetText("20031231");
  QTest::mouseClick(form->btnGenData, Qt::LeftButton);
  ASSERT_EQ(run->MessageCodes(), std::vector<std::string>{data::kMsgDateBeforeClosed});
  const runtime::ShownMessage& shown = run->session().messages().front();
  EXPECT_EQ(shown.text, "凭证日期不可小于结账年月!");
  EXPECT_EQ(shown.note,
            "当前会计期间：2004年1月（2004年1月1日至2004年1月31日）。此前的期间已结账：凭证日期不"
            "可早于2004年1月1日。");
  EXPECT_FALSE(form->IsClosed());
}

}  // namespace
}  // namespace volda28
