// Behaviour of the control package: colours, the date edit, the map-list combo box and the
// page control.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include "host/Controls.h"
#include "host/Errors.h"
#include "support/QtApp.h"

namespace {

using host::TurDateEdit;
using host::TurPageControl;
using host::TwwDBComboBox;

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::TestApp(); }
};

TEST_F(ControlsTest, WindowsColourNumbersHaveRedInTheLowByte) {
  struct Case {
    int tcolor;
    QColor expected;
  };
  const Case cases[] = {
      {15653054, QColor(190, 216, 238)}, {13999967, QColor(95, 159, 213)},
      {14335898, QColor(154, 191, 218)}, {16448250, QColor(250, 250, 250)},
      {0x0000FF, QColor(255, 0, 0)},     {0, QColor(0, 0, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(host::ColorFromTColor(c.tcolor), c.expected) << c.tcolor;
  EXPECT_THROW(host::ColorFromTColor(static_cast<int>(0x8000000F)), host::HostError);
}

TEST_F(ControlsTest, NamedColours) {
  EXPECT_EQ(host::NamedColor("clGreen"), QColor(0, 128, 0));
  EXPECT_EQ(host::NamedColor("clNavy"), QColor(0, 0, 128));
  EXPECT_EQ(host::NamedColor("clBlack"), QColor(0, 0, 0));
  EXPECT_EQ(host::NamedColor("clWhite"), QColor(255, 255, 255));
  EXPECT_EQ(host::NamedColor("clBtnFace"), QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(host::NamedColor("clWindowText"), QApplication::palette().color(QPalette::WindowText));
  EXPECT_THROW(host::NamedColor("clNoSuchColour"), host::HostError);
}

TEST_F(ControlsTest, DateEditTextIsTheDigitsOfTheMaskedDate) {
  struct Case {
    const char* set;
    const char* shown;  // the editor's text without mask blanks
    const char* text;
    const char* entered;
  };
  const Case cases[] = {
      {"20040131", "2004/01/31", "20040131", "20040131"},
      {"", "//", "", ""},
      // A date typed in part is no date: the field hands it out only as what was entered.
      {"2004", "2004//", "", "2004"},
      {"2004123", "2004/12/3", "", "2004123"},
      {"2004013199", "2004/01/31", "20040131", "20040131"},  // at most the eight digits
  };
  TurDateEdit edit;
  for (const auto& c : cases) {
    edit.SetText(c.set);
    EXPECT_EQ(edit.Editor()->text().toStdString(), c.shown) << c.set;
    EXPECT_EQ(edit.Text(), c.text) << c.set;
    EXPECT_EQ(edit.EnteredText(), c.entered) << c.set;
  }
}

TEST_F(ControlsTest, DateEditTakesTypedDigitsIntoTheMask) {
  TurDateEdit edit;
  edit.SetText("");
  edit.Editor()->setCursorPosition(0);
  QTest::keyClicks(edit.Editor(), "200402");
  EXPECT_EQ(edit.Text(), "");  // a partly typed date is no date yet
  EXPECT_EQ(edit.EnteredText(), "200402");
  QTest::keyClicks(edit.Editor(), "29x99");
  EXPECT_EQ(edit.Text(), "20040229");
  EXPECT_EQ(edit.Editor()->displayText().size(), 10);
}

TEST_F(ControlsTest, DateEditHotKeyAndButtonAskForTheLookup) {
  TurDateEdit edit;
  QSignalSpy lookups(&edit, &TurDateEdit::lookupRequested);
  QSignalSpy dialogs(&edit, &TurDateEdit::dialogRequested);
  edit.SetText("20040131");

  QTest::keyClick(edit.Editor(), Qt::Key_F2);
  ASSERT_EQ(lookups.count(), 1);
  EXPECT_EQ(lookups.at(0).at(0).value<quint16>(), 113);
  EXPECT_EQ(edit.Text(), "20040131");  // the key is not typed

  QTest::keyClick(edit.Editor(), Qt::Key_F3);  // not the hot key
  EXPECT_EQ(lookups.count(), 1);
  edit.HotKey = 114;
  QTest::keyClick(edit.Editor(), Qt::Key_F3);
  EXPECT_EQ(lookups.count(), 2);

  edit.HotKey = 0;  // no hot key
  QTest::keyClick(edit.Editor(), Qt::Key_A);
  EXPECT_EQ(lookups.count(), 2);

  edit.Button()->click();
  EXPECT_EQ(dialogs.count(), 1);
  EXPECT_EQ(lookups.count(), 2);
}

TEST_F(ControlsTest, MapListComboBoxSeparatesShownPartAndValue) {
  TwwDBComboBox combo;
  combo.AddItem("记账凭证\t01");
  combo.AddItem("收款凭证\t02");
  combo.AddItem("付款凭证\t03");
  combo.AddItem("转账凭证\t04");
  // Items stay in the order added and nothing is selected until the text is set.
  ASSERT_EQ(combo.ItemCount(), 4);
  EXPECT_EQ(combo.Item(3), "转账凭证\t04");
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(combo.GetValue(), "");
  EXPECT_EQ(combo.Text(), "");
  EXPECT_FALSE(combo.isEditable());
  EXPECT_EQ(combo.maxVisibleItems(), 8);
  EXPECT_FALSE(combo.ClearKeyEnabled);

  struct Case {
    const char* value;   // looked up with GetComboDisplay, then set as text
    const char* shown;   // expected GetComboDisplay
    int index;           // selected after SetText
    const char* result;  // GetValue afterwards
  };
  const Case cases[] = {
      {"02", "收款凭证", 1, "02"},
      {"04", "转账凭证", 3, "04"},
      {"05", "", -1, ""},  // no item with that value: nothing selected
      {"", "", -1, ""},
      {"01", "记账凭证", 0, "01"},
  };
  for (const auto& c : cases) {
    const std::string shown = combo.GetComboDisplay(c.value);
    EXPECT_EQ(shown, c.shown) << c.value;
    combo.SetText(shown);
    EXPECT_EQ(combo.currentIndex(), c.index) << c.value;
    EXPECT_EQ(combo.GetValue(), c.result) << c.value;
    EXPECT_EQ(combo.Text(), shown) << c.value;
  }

  combo.SetText("收款");  // only an exact shown text selects
  EXPECT_EQ(combo.currentIndex(), -1);
  combo.ClearItems();
  EXPECT_EQ(combo.ItemCount(), 0);
  EXPECT_EQ(combo.GetComboDisplay("01"), "");
  combo.AddItem("记账凭证\t01");
  EXPECT_EQ(combo.GetValue(), "");
}

TEST_F(ControlsTest, PageControlHidesTabsButKeepsPagesReachable) {
  TurPageControl pages;
  QWidget* one = pages.AddPage("tbsStep1", "选择结转类型");
  QWidget* two = pages.AddPage("tbsStep2", "生成凭证");
  ASSERT_EQ(pages.PageCount(), 2);
  EXPECT_EQ(one->objectName(), "tbsStep1");
  EXPECT_EQ(pages.Pages(1), two);
  EXPECT_EQ(pages.tabText(1), "生成凭证");
  pages.show();

  pages.SetTabVisible(0, false);  // the active page's tab, while another tab shows
  EXPECT_EQ(pages.ActivePageIndex(), 0);
  EXPECT_FALSE(pages.tabBar()->isHidden());
  pages.SetActivePageIndex(1);
  pages.SetTabVisible(1, false);
  EXPECT_TRUE(pages.tabBar()->isHidden());
  EXPECT_EQ(pages.ActivePageIndex(), 1);  // hiding the active tab keeps the active page

  // With every tab hidden the pages are still reached by index.
  for (int index : {0, 1, 0}) {
    pages.SetActivePageIndex(index);
    EXPECT_EQ(pages.ActivePageIndex(), index);
    EXPECT_EQ(pages.currentWidget(), pages.Pages(index));
    EXPECT_TRUE(pages.Pages(index)->isVisible());
  }
  pages.SetTabVisible(1, true);
  EXPECT_FALSE(pages.tabBar()->isHidden());
}

// The map-list combo box with the host's border drops down a list that shows each item whole,
// as many as it holds up to eight, without a scroll bar; and it is as wide as its longest item.
TEST_F(ControlsTest, MapListComboBoxShowsItsItemsWhole) {
  for (const int items : {3, 8}) {
    QWidget window;
    auto* combo = new TwwDBComboBox(&window);
    for (int i = 0; i < items; ++i)
      combo->AddItem((i == 1 ? "转账凭证（按月编号，前缀 ZZ）" : "记账凭证") + std::string("\t0") +
                     std::to_string(i));
    combo->SetBorderColor(host::NamedColor("clGreen"));
    combo->SetText("记账凭证");
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_GE(combo->width(), combo->fontMetrics().horizontalAdvance(
                                  QStringLiteral("转账凭证（按月编号，前缀 ZZ）")));
    EXPECT_LT(combo->width(), 400) << "not stretched across its parent";
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QRect shown = list->viewport()->rect();
    for (int row = 0; row < items; ++row)
      EXPECT_TRUE(shown.contains(list->visualRect(list->model()->index(row, 0)))) << items << row;
    combo->hidePopup();
  }
}

// A date edit is as wide as its date, and does not grow with the row it stands in.
TEST_F(ControlsTest, DateEditKeepsTheWidthOfADate) {
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  auto* date = new TurDateEdit(&window);
  date->EditLabel()->setText(QStringLiteral("结转凭证日期"));
  row->addWidget(date);
  date->SetText("20041231");
  window.resize(1200, 80);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const int text = date->Editor()->fontMetrics().horizontalAdvance(date->Editor()->text());
  EXPECT_GT(date->Editor()->width(), text);
  EXPECT_LT(date->Editor()->width(), 3 * text);
  EXPECT_LT(date->width(), 500);
}

}  // namespace
