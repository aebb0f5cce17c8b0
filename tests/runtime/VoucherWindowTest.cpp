// The voucher window of VOLDA09 and its printed page: what a bookkeeper reads off them.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "SessionFixture.h"
#include "host/Errors.h"
#include "runtime/VoucherListWindow.h"
#include "runtime/VoucherPage.h"
#include "runtime/VoucherWindow.h"

namespace runtimetest {
namespace {

constexpr const char* kType = "01";
constexpr const char* kNumber = "20041200000003";

class VoucherWindowTest : public SessionTest {
 protected:
  // A posted voucher of three lines: a department line with a quantity, a US dollar line and
  // the counter-line on the profit account.
  void SetUp() override {
    SessionTest::SetUp();
    Exec("insert into KJSNUA (NUA001, NUA002) values ('01', '记账凭证')");
    Exec("insert into KJSNBA (NBA001, NBA004) values ('6001', '主营业务收入')");
    Exec("insert into KJSNBA (NBA001, NBA004) values ('4103', '本年利润')");
    Exec(
        "insert into KJSNDA (NDA001, NDA002, NDA003, NDA007, NDA008, NDA009, NDA011) values"
        " ('01', '20041200000003', '20041231', 7327.5, 7327.5, 'admin', 'T')");
    Line("001", "6001", 1, "RMB", 1, 500, 500, 12, 41.6667, "01");
    Line("002", "6011", 1, "USD", 6.8275, 1000, 6827.5, 0, 0, "");
    Line("003", "4103", -1, "RMB", 1, 7327.5, 7327.5, 0, 0, "");
  }

  void Line(const std::string& no, const std::string& account, int direction,
            const std::string& currency, double rate, double foreign, double local, double quantity,
            double price, const std::string& department, const std::string& number = kNumber) {
    Exec(
        "insert into KJSNDB (NDB001, NDB002, NDB003, NDB004, NDB005, NDB006, NDB007, NDB008,"
        " NDB009, NDB010, NDB011, NDB012, NDB013, NDB014, NDB015, NDB016, NDB027) values"
        " ('01', :NDB002, :NDB003, '期间损益结转', :NDB005, :NDB006, :NDB007, :NDB008, :NDB009,"
        " :NDB010, :NDB011, '', '', :NDB014, :NDB015, '', '')",
        {number, no, account, direction, currency, rate, foreign, local, department, quantity,
         price});
  }

  std::unique_ptr<runtime::VoucherWindow> Window(const std::string& number = kNumber) {
    return std::make_unique<runtime::VoucherWindow>(
        runtime::ReadVoucher(session->gateway(), kType, number));
  }

  static std::string Text(const QTableWidget& table, int row, int column) {
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text().toStdString() : std::string();
  }

  static std::vector<std::string> Titles(const QTableWidget& table) {
    std::vector<std::string> titles;
    for (int column = 0; column < table.columnCount(); ++column)
      titles.push_back(table.horizontalHeaderItem(column)->text().toStdString());
    return titles;
  }

  // The text of a PDF file as poppler reads it, pages separated by form feeds. Spaces and line
  // breaks are dropped: how poppler spaces Chinese text is its own affair.
  static std::string PdfText(const std::string& path) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
      ADD_FAILURE() << "pdftotext is missing: install poppler-utils (scripts/install-packages.sh)";
      return {};
    }
    QProcess process;
    process.start(pdftotext, {QString::fromStdString(path), QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    std::string text = process.readAllStandardOutput().toStdString();
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
  }

  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(VoucherWindowTest, ShowsTheVoucherAsARecordOfDebitsAndCredits) {
  auto window = Window();
  EXPECT_EQ(window->Title()->text().toStdString(), "记账凭证");
  EXPECT_EQ(window->Header()->text().toStdString(), "凭证号：01-20041200000003");
  std::string labels;
  for (const QLabel* label : window->findChildren<QLabel*>())
    labels += label->text().toStdString() + "|";
  for (const char* part : {"日期：2004年12月31日", "制单：admin", "记账：已记账", "确认：未确认"})
    EXPECT_TRUE(Contains(labels, part)) << part << " in " << labels;

  const QTableWidget& lines = *window->Lines();
  EXPECT_EQ(Titles(lines),
            (std::vector<std::string>{"摘要", "科目编码", "科目名称", "辅助项", "币种", "汇率",
                                      "外币金额", "借方金额", "贷方金额", "数量", "单价"}));
  ASSERT_EQ(lines.rowCount(), 4);  // three lines and the totals
  // Debits and credits in their own columns; codes of the auxiliary items by name; an account
  // the chart does not hold has no name; quantity and price only where the line has them.
  const std::vector<std::vector<std::string>> expected = {
      {"期间损益结转", "6001", "主营业务收入", "部门 01", "RMB", "1.0000", "500.00", "500.00", "",
       "12", "41.6667"},
      {"期间损益结转", "6011", "", "", "USD", "6.8275", "1,000.00", "6,827.50", "", "", ""},
      {"期间损益结转", "4103", "本年利润", "", "RMB", "1.0000", "7,327.50", "", "7,327.50", "", ""},
  };
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < lines.columnCount(); ++column)
      EXPECT_EQ(Text(lines, row, column), expected[row][column]) << row << "," << column;

  EXPECT_EQ(Text(lines, 3, runtime::kColumnSummary),
            "合计　人民币（大写）：柒仟叁佰贰拾柒元伍角整");
  EXPECT_EQ(lines.columnSpan(3, runtime::kColumnSummary), runtime::kColumnDebit);
  EXPECT_EQ(Text(lines, 3, runtime::kColumnDebit), "7,327.50");
  EXPECT_EQ(Text(lines, 3, runtime::kColumnCredit), "7,327.50");

  EXPECT_EQ(window->PrintButton()->text().toStdString(), "打印");
  EXPECT_EQ(window->PdfButton()->text().toStdString(), "导出 PDF");
  EXPECT_EQ(window->CloseButton()->text().toStdString(), "关闭");
}

TEST_F(VoucherWindowTest, WithoutQuantitiesThereAreNoQuantityColumns) {
  Exec(
      "insert into KJSNDA (NDA001, NDA002, NDA003, NDA007, NDA008, NDA009, NDA011) values"
      " ('01', '20041200000004', '20041231', 0.05, 0.05, 'admin', 'F')");
  Line("001", "6001", 1, "RMB", 1, 0.05, 0.05, 0, 0, "", "20041200000004");
  Line("002", "4103", -1, "RMB", 1, 0.05, 0.05, 0, 0, "", "20041200000004");
  auto window = Window("20041200000004");
  const QTableWidget& lines = *window->Lines();
  EXPECT_EQ(lines.columnCount(), runtime::kColumnCredit + 1);
  EXPECT_EQ(Text(lines, 2, runtime::kColumnSummary), "合计　人民币（大写）：伍分");
}

TEST_F(VoucherWindowTest, PdfHoldsTheVoucherOnAsManyPagesAsItsLinesNeed) {
  // Enough lines for more than one page.
  Exec(
      "insert into KJSNDA (NDA001, NDA002, NDA003, NDA007, NDA008, NDA009, NDA011) values"
      " ('01', '20041200000005', '20041231', 1230, 1230, 'admin', 'F')");
  for (int i = 1; i <= 60; ++i) {
    char no[4];
    std::snprintf(no, sizeof no, "%03d", i);
    Line(no, i == 60 ? "4103" : "6001", i == 60 ? -1 : 1, "RMB", 1, 0, i == 60 ? 1230 : 20.5, 0, 0,
         "", "20041200000005");
  }
  const std::string path = folder.filePath("voucher.pdf").toStdString();
  Window("20041200000005")->ExportPdfTo(path);
  const std::string text = PdfText(path);
  std::vector<std::string> pages;
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\f', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) pages.push_back(text.substr(start, end - start));
  }
  ASSERT_EQ(pages.size(), 3u) << text;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const std::string& content = pages[page];
    EXPECT_TRUE(Contains(content, "记账凭证")) << page;
    EXPECT_TRUE(Contains(content, "01-20041200000005")) << page;
    EXPECT_TRUE(Contains(content, "借方金额")) << page;
    EXPECT_TRUE(Contains(content, "第" + std::to_string(page + 1) + "页/共3页")) << page;
    EXPECT_EQ(Contains(content, "壹仟贰佰叁拾元整"), page == 2) << page;
  }
  EXPECT_TRUE(Contains(pages[2], "1,230.00"));
}

TEST_F(VoucherWindowTest, PdfThatCannotBeWrittenIsAnError) {
  const std::string path = folder.filePath("no/such/folder/voucher.pdf").toStdString();
  EXPECT_THROW(Window()->ExportPdfTo(path), host::HostError);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(VoucherWindowTest, WindowSessionOpensTheVoucherWindowForVolda09) {
  runtime::Session windows(sqldb::OpenSqliteGateway(path),
                           std::make_unique<runtime::RecordingMessageSink>(), false);
  std::string shown;
  QTimer::singleShot(0, [&shown]() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* window = qobject_cast<runtime::VoucherWindow*>(modal)) {
      shown = window->Voucher().type + "-" + window->Voucher().number;
      window->CloseButton()->click();
    } else if (modal != nullptr) {
      modal->close();
    }
  });
  EXPECT_EQ(windows.OpenPartner("VOLDA09", {kType, kNumber}), "");
  EXPECT_EQ(shown, "01-20041200000003");
}

// Several vouchers: VOLDA09 lists them, a row each with its totals, and 查看 opens the one
// chosen in its own window over the list.
TEST_F(VoucherWindowTest, WindowSessionListsSeveralVouchersAndOpensTheChosenOne) {
  Exec(
      "insert into KJSNDA (NDA001, NDA002, NDA003, NDA007, NDA008, NDA009, NDA011) values"
      " ('01', '20041200000004', '20041231', 0, 0.125, 'admin', 'F')");
  Line("001", "6001", -1, "RMB", 1, 0.125, 0.125, 0, 0, "", "20041200000004");
  runtime::Session windows(sqldb::OpenSqliteGateway(path),
                           std::make_unique<runtime::RecordingMessageSink>(), false);
  std::vector<std::string> rows;
  std::string totals, opened;
  QTimer::singleShot(0, [&]() {
    auto* list = qobject_cast<runtime::VoucherListWindow*>(QApplication::activeModalWidget());
    if (list == nullptr) {
      if (QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
      return;
    }
    const QTableWidget& table = *list->List();
    for (int row = 0; row < table.rowCount(); ++row) {
      std::string cells;
      for (int column = 0; column < table.columnCount(); ++column)
        cells += Text(table, row, column) + "|";
      rows.push_back(cells);
    }
    totals = list->Totals()->text().toStdString();
    QTimer::singleShot(0, [&]() {
      if (auto* window = qobject_cast<runtime::VoucherWindow*>(QApplication::activeModalWidget())) {
        opened = window->Voucher().number;
        window->CloseButton()->click();
      }
    });
    list->List()->selectRow(1);
    list->OpenButton()->click();
    list->CloseButton()->click();
  });
  EXPECT_EQ(windows.OpenPartner("VOLDA09", {kType, kNumber, "20041200000004"}), "");
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "01-20041200000003|20041231|7,327.50|7,327.50|已记账|admin|3|",
                      "01-20041200000004|20041231|0.00|0.13|未记账|admin|1|"}));
  EXPECT_EQ(totals, "合计  借方 7,327.50  贷方 7,327.63  分录 4 行");
  EXPECT_EQ(opened, "20041200000004");
}

// Keys in the shown list window: Return in the list opens the voucher of the current row once,
// Return on a focused button presses that button.
TEST_F(VoucherWindowTest, ReturnOpensTheChosenVoucherOnceOrPressesTheFocusedButton) {
  std::vector<ledger::VoucherSummary> summaries(2);
  summaries[0].key = {kType, kNumber};
  summaries[1].key = {kType, "20041200000004"};
  std::vector<std::string> opened;
  runtime::VoucherListWindow list(summaries, [&opened](const ledger::VoucherKey& key, QWidget*) {
    opened.push_back(key.number);
  });
  list.show();
  QApplication::setActiveWindow(&list);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
  const auto pressReturn = [&list]() {
    QTest::keyClick(list.windowHandle(), Qt::Key_Return);
    QTest::qWait(250);  // a button shows itself pressed for a moment, then clicks
  };
  ASSERT_EQ(QApplication::focusWidget(), list.List());
  list.List()->selectRow(1);
  pressReturn();
  EXPECT_EQ(opened, std::vector<std::string>{"20041200000004"});
  QTest::keyClick(list.windowHandle(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), list.OpenButton());
  list.List()->selectRow(0);
  pressReturn();
  EXPECT_EQ(opened, (std::vector<std::string>{"20041200000004", kNumber}));
  QTest::keyClick(list.windowHandle(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), list.CloseButton());
  pressReturn();
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(VoucherWindowTest, ReturnPressesTheFocusedButtonOfTheVoucherWindow) {
  auto window = Window();
  window->show();
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // Return on 导出 PDF asks for the file, and does not close the window.
  bool asked = false;
  QTimer::singleShot(500, [&asked]() {
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog != nullptr) {
      asked = qobject_cast<QFileDialog*>(dialog) != nullptr;
      dialog->close();
    }
  });
  window->PdfButton()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(window->windowHandle(), Qt::Key_Return);
  QTest::qWait(250);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(window->isVisible());
  window->CloseButton()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(window->windowHandle(), Qt::Key_Return);
  QTest::qWait(250);
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace runtimetest
