// The wizard without a mouse: every button reached from the keyboard on both pages, the grid
// left with Ctrl+Tab or Esc, Alt shortcuts, and a focus that shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>

#include "plugin/FrmVOLda28.h"
#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"

namespace volda28 {
namespace {

using testsupport::Account;
using testsupport::Balance;

constexpr int kPageOne = 0;
constexpr int kPageTwo = 1;

class Keyboard : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::TestApp();
    for (const char* code : {"6001", "6051"}) {
      Account income;
      income.code = code;
      income.name = "收入";
      income.profitAccount = "4103";
      ledger.AddAccount(income);
    }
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

  // The form started attended, shown and active, its focus where the start put it.
  void Start() {
    run = std::make_unique<testsupport::LedgerSession>(ledger);
    form = testsupport::MakeForm(*run);
    ASSERT_TRUE(form->BeforeStart());
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  // Presses a key on the form's window, as the window system delivers it, and answers with
  // the widget that has the focus then.
  QWidget* Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(form->windowHandle(), key, modifiers);
    return QApplication::focusWidget();
  }

  // Alt with a button's key: the button shows itself pressed for a moment, then clicks.
  void PressAlt(Qt::Key key) {
    Press(key, Qt::AltModifier);
    QTest::qWait(kButtonClickMs);
  }
  static constexpr int kButtonClickMs = 250;

  // The control that holds `widget`: the date edit for its inner editor.
  QWidget* Control(QWidget* widget) const {
    return widget && widget->parentWidget() == form->edDate ? form->edDate : widget;
  }

  testsupport::LedgerFixture ledger;
  std::unique_ptr<testsupport::LedgerSession> run;
  std::unique_ptr<TfrmVOLda28> form;
};

TEST_F(Keyboard, PageOneTabWalksTheCellsThenTheButtons) {
  Start();
  host::TurDBGrid* grid = form->gdData;
  ASSERT_EQ(QApplication::focusWidget(), grid);
  grid->setCurrentIndex(grid->model()->index(0, 0));
  const int columns = grid->model()->columnCount();
  const int cells = columns * grid->model()->rowCount();
  // Tab and Return (Return moves like Tab) go from cell to cell, row after row.
  for (int cell = 1; cell < cells; ++cell) {
    ASSERT_EQ(Press(cell % 2 ? Qt::Key_Tab : Qt::Key_Return), grid) << cell;
    EXPECT_EQ(grid->currentIndex().row() * columns + grid->currentIndex().column(), cell);
  }
  // Past the last cell the focus goes on to the buttons that can be pressed.
  EXPECT_EQ(Press(Qt::Key_Tab), form->btnNext);
  EXPECT_EQ(Press(Qt::Key_Tab), form->btnExit);
  EXPECT_EQ(Press(Qt::Key_Tab), grid);
  // Back into the grid, Shift+Tab walks the cells backwards.
  EXPECT_EQ(Press(Qt::Key_Tab, Qt::ShiftModifier), grid);
  EXPECT_EQ(grid->currentIndex().column(), columns - 2);
}

TEST_F(Keyboard, CtrlTabAndEscLeaveTheGridAtOnce) {
  Start();
  host::TurDBGrid* grid = form->gdData;
  for (const auto& [key, modifiers, lands] :
       std::vector<std::tuple<Qt::Key, Qt::KeyboardModifiers, QWidget*>>{
           {Qt::Key_Tab, Qt::ControlModifier, form->btnNext},
           {Qt::Key_Escape, Qt::NoModifier, form->btnNext},
           {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, form->btnExit},
       }) {
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_EQ(Press(key, modifiers), lands) << key;
  }
  // Esc in the grid leaves the grid, not the form.
  EXPECT_FALSE(form->IsClosed());
  EXPECT_EQ(form->pgBatch->ActivePageIndex(), kPageOne);
}

TEST_F(Keyboard, PageTwoReadyTabReachesEveryControlAndButton) {
  Start();
  PressAlt(Qt::Key_N);
  ASSERT_EQ(form->pgBatch->ActivePageIndex(), kPageTwo);
  ASSERT_TRUE(form->btnGenData->isEnabled());
  // The focus went along to the page's first control.
  EXPECT_EQ(Control(QApplication::focusWidget()), form->edDate);
  const std::vector<QWidget*> order = {form->cboVoucherType, form->chkType, form->btnPrior,
                                       form->btnGenData,     form->btnExit, form->edDate};
  for (QWidget* expected : order)
    EXPECT_EQ(Control(Press(Qt::Key_Tab)), expected) << expected->objectName().toStdString();
  // Ctrl+Tab moves the focus like Tab; it never changes the page behind the wizard's back.
  EXPECT_EQ(Control(Press(Qt::Key_Tab, Qt::ControlModifier)), form->cboVoucherType);
  EXPECT_EQ(form->pgBatch->ActivePageIndex(), kPageTwo);
  // Alt+B goes back; Alt+N and Alt+G do nothing where their buttons are disabled.
  PressAlt(Qt::Key_B);
  EXPECT_EQ(form->pgBatch->ActivePageIndex(), kPageOne);
  EXPECT_EQ(QApplication::focusWidget(), form->gdData);
  PressAlt(Qt::Key_G);
  EXPECT_FALSE(form->IsClosed());
}

TEST_F(Keyboard, PageTwoBlockedStillLeavesBackAndExit) {
  ledger.AddVoucherType("07", "手工凭证", "7");
  Start();
  form->cboVoucherType->SetText(form->cboVoucherType->GetComboDisplay("07"));
  PressAlt(Qt::Key_N);
  ASSERT_EQ(form->pgBatch->ActivePageIndex(), kPageTwo);
  ASSERT_FALSE(form->btnGenData->isEnabled());
  EXPECT_EQ(Press(Qt::Key_Tab), form->btnExit);
  EXPECT_EQ(Press(Qt::Key_Tab), form->btnPrior);
  PressAlt(Qt::Key_X);
  EXPECT_TRUE(form->IsClosed());
}

TEST_F(Keyboard, AltGGeneratesFromPageTwo) {
  Start();
  PressAlt(Qt::Key_N);
  PressAlt(Qt::Key_G);
  EXPECT_TRUE(form->IsClosed());
  EXPECT_EQ(run->session().errors(), std::vector<std::string>{});
}

// Return on a focused button presses it, as Space does; Return in a field presses nothing.
TEST_F(Keyboard, ReturnPressesTheFocusedButtonOnly) {
  Start();
  const auto pressReturn = [this](Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Press(modifiers == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, modifiers);
    QTest::qWait(kButtonClickMs);
  };
  ASSERT_EQ(Press(Qt::Key_Tab, Qt::ControlModifier), form->btnNext);
  pressReturn();
  ASSERT_EQ(form->pgBatch->ActivePageIndex(), kPageTwo);
  // In the date field, the type list and on the check box Return leaves the page as it is.
  for (QWidget* control :
       {static_cast<QWidget*>(form->edDate->Editor()), static_cast<QWidget*>(form->cboVoucherType),
        static_cast<QWidget*>(form->chkType)}) {
    control->setFocus(Qt::TabFocusReason);
    pressReturn();
    EXPECT_FALSE(form->IsClosed()) << control->objectName().toStdString();
    EXPECT_EQ(form->pgBatch->ActivePageIndex(), kPageTwo) << control->objectName().toStdString();
  }
  form->chkType->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(Press(Qt::Key_Tab), form->btnPrior);
  pressReturn(Qt::KeypadModifier);  // Enter of the number pad
  ASSERT_EQ(form->pgBatch->ActivePageIndex(), kPageOne);
  form->btnNext->setFocus(Qt::TabFocusReason);
  pressReturn();
  ASSERT_EQ(form->pgBatch->ActivePageIndex(), kPageTwo);
  form->btnPrior->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(Press(Qt::Key_Tab), form->btnGenData);
  pressReturn();
  EXPECT_TRUE(form->IsClosed());
  EXPECT_EQ(run->session().errors(), std::vector<std::string>{});
  EXPECT_EQ(run->session().reports().size(), 1u);
}

TEST_F(Keyboard, ReturnOnExitCloses) {
  Start();
  form->btnExit->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Return);
  QTest::qWait(kButtonClickMs);
  EXPECT_TRUE(form->IsClosed());
  EXPECT_TRUE(run->session().reports().empty());
}

// A control that the keyboard reaches looks different from the same control without the focus.
TEST_F(Keyboard, EveryControlShowsItsFocus) {
  Start();
  host::TurDBGrid* grid = form->gdData;
  grid->setCurrentIndex(grid->model()->index(0, 1));
  Press(Qt::Key_Tab, Qt::ControlModifier);  // out of the grid
  const QImage gridWithout = grid->grab().toImage();
  Press(Qt::Key_Tab);  // btnExit
  Press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), grid);
  EXPECT_NE(grid->grab().toImage(), gridWithout);

  PressAlt(Qt::Key_N);
  ASSERT_EQ(form->pgBatch->ActivePageIndex(), kPageTwo);
  const std::vector<QWidget*> order = {form->cboVoucherType, form->chkType, form->btnPrior,
                                       form->btnGenData,     form->btnExit, form->edDate->Editor()};
  std::vector<QImage> without;
  for (QWidget* control : order) without.push_back(control->grab().toImage());
  // The editor had the focus: its picture without it is taken once the focus has moved on.
  for (std::size_t i = 0; i < order.size(); ++i) {
    ASSERT_EQ(Press(Qt::Key_Tab), order[i]) << i;
    if (i == 0) without.back() = order.back()->grab().toImage();
    EXPECT_NE(order[i]->grab().toImage(), without[i]) << order[i]->objectName().toStdString();
  }
}

}  // namespace
}  // namespace volda28
