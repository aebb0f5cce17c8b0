// The voucher window of VOLDA09 and its printed page: what a bookkeeper reads off them.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <regex>

#include "SessionFixture.h"
#include "host/Errors.h"
#include "runtime/AmountText.h"
#include "runtime/Localization.h"
#include "runtime/VoucherListWindow.h"
#include "runtime/VoucherPage.h"
#include "runtime/VoucherWindow.h"
#include "support/CupsPrintService.h"
#include "support/ModalDialogs.h"

namespace runtimetest {
namespace {

constexpr const char* kType = "01";
constexpr const char* kNumber = "20041200000003";

using testsupport::OnModal;

class VoucherWindowTest : public SessionTest {
 protected:
  // A posted voucher of three lines: a department line with a quantity, a US dollar line and
  // the counter-line on the profit account.
  void SetUp() override {
    SessionTest::SetUp();
    Exec("insert into KJSNUA (NUA001, NUA002, NUA006) values ('01', '记账凭证', '2')");
    Exec("insert into KJSNBA (NBA001, NBA004) values ('6001', '主营业务收入')");
    Exec("insert into KJSNBA (NBA001, NBA004) values ('4103', '本年利润')");
    Parameter(7, "CAA004", "RMB");
    Parameter(7, "COMPANY", "演示有限公司");
    Exec(
        "insert into KJSNDA (NDA001, NDA002, NDA003, NDA004, NDA007, NDA008, NDA009, NDA011,"
        " NDA901) values ('01', '20041200000003', '20041231', 2, 7327.5, 7327.5, 'admin', 'T',"
        " 'lee')");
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

  // The text of a PDF file in the order it was drawn, pages separated by form feeds. Spaces and
  // line breaks are dropped: how poppler spaces Chinese text is its own affair.
  static std::string PdfText(const std::string& path) {
    std::string text = Poppler(
        "pdftotext", {QStringLiteral("-raw"), QString::fromStdString(path), QStringLiteral("-")});
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
  }

  static std::string Poppler(const char* tool, const std::vector<QString>& args) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty()) {
      ADD_FAILURE() << tool << " is missing: install poppler-utils (scripts/install-packages.sh)";
      return {};
    }
    QProcess process;
    process.start(program, QStringList(args.begin(), args.end()));
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
  }

  static std::string PdfInfo(const std::string& path) {
    return Poppler("pdfinfo", {QString::fromStdString(path)});
  }

  // The pages of PdfText.
  static std::vector<std::string> PdfPages(const std::string& path) {
    const std::string text = PdfText(path);
    std::vector<std::string> pages;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
      end = text.find('\f', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) pages.push_back(text.substr(start, end - start));
    }
    return pages;
  }

  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }

  static int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++count;
    return count;
  }

  // The two amounts that follow `caption` in the text, "1,209.50|0.00"; empty without it.
  static std::string AmountsAfter(const std::string& text, const std::string& caption) {
    const std::size_t at = text.find(caption);
    if (at == std::string::npos) return {};
    static const std::regex amounts(R"(^([0-9,]+\.[0-9]{2})([0-9,]+\.[0-9]{2}))");
    std::smatch match;
    const std::string after = text.substr(at + caption.size());
    if (!std::regex_search(after, match, amounts)) return "? " + after.substr(0, 80);
    return match[1].str() + "|" + match[2].str();
  }
};

TEST_F(VoucherWindowTest, ShowsTheVoucherAsARecordOfDebitsAndCredits) {
  auto window = Window();
  EXPECT_EQ(window->Title()->text().toStdString(), "记账凭证");
  EXPECT_EQ(window->Header()->text().toStdString(), "凭证号：记字第 3 号");
  std::vector<std::string> block, signatures;
  for (const QLabel* label : window->TitleBlock()) block.push_back(label->text().toStdString());
  for (const QLabel* label : window->Signatures())
    signatures.push_back(label->text().toStdString());
  EXPECT_EQ(block,
            (std::vector<std::string>{"单位：演示有限公司", "日期：2004年12月31日",
                                      "凭证号：记字第 3 号", "01-20041200000003", "附单据 2 张"}));
  // The names the ledger knows: who made it, and who posted it; the others sign by hand.
  EXPECT_EQ(signatures, (std::vector<std::string>{"会计主管：", "记账：lee", "审核：", "出纳：",
                                                  "制单：admin"}));
  EXPECT_EQ(window->Footer()->text().toStdString(), "已记账　确认：未确认");

  const QTableWidget& lines = *window->Lines();
  EXPECT_EQ(Titles(lines),
            (std::vector<std::string>{"摘要", "科目编码", "科目名称", "辅助项", "币种", "汇率",
                                      "外币金额", "借方金额", "贷方金额", "数量", "单价"}));
  ASSERT_EQ(lines.rowCount(), 3);
  // Debits and credits in their own columns; codes of the auxiliary items by name; an account
  // the chart does not hold has no name; quantity and price only where the line has them; a
  // rate and a foreign amount only on a line in another currency than the local one.
  const std::vector<std::vector<std::string>> expected = {
      {"期间损益结转", "6001", "主营业务收入", "部门 01", "RMB", "", "", "500.00", "", "12",
       "41.6667"},
      {"期间损益结转", "6011", "", "", "USD", "6.8275", "1,000.00", "6,827.50", "", "", ""},
      {"期间损益结转", "4103", "本年利润", "", "RMB", "", "", "", "7,327.50", "", ""},
  };
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < lines.columnCount(); ++column)
      EXPECT_EQ(Text(lines, row, column), expected[row][column]) << row << "," << column;

  // The totals row is a table of its own under the lines, column for column.
  const QTableWidget& totals = *window->Totals();
  ASSERT_EQ(totals.rowCount(), 1);
  EXPECT_EQ(Text(totals, 0, runtime::kColumnSummary),
            "合计　人民币（大写）：柒仟叁佰贰拾柒元伍角整");
  EXPECT_EQ(totals.columnSpan(0, runtime::kColumnSummary), runtime::kColumnDebit);
  EXPECT_EQ(Text(totals, 0, runtime::kColumnDebit), "7,327.50");
  EXPECT_EQ(Text(totals, 0, runtime::kColumnCredit), "7,327.50");
  for (int column = 0; column < lines.columnCount(); ++column)
    EXPECT_EQ(totals.columnWidth(column), lines.columnWidth(column)) << column;

  EXPECT_EQ(window->PrintButton()->text().toStdString(), "打印");
  EXPECT_EQ(window->PdfButton()->text().toStdString(), "导出 PDF");
  EXPECT_EQ(window->CloseButton()->text().toStdString(), "关闭");
}

// However many lines, however far down the user scrolls: the totals stay in view, and they
// scroll sideways with the lines.
TEST_F(VoucherWindowTest, TheTotalsStayInViewUnderTheLines) {
  for (int i = 4; i <= 80; ++i) {
    char no[4];
    std::snprintf(no, sizeof no, "%03d", i);
    Line(no, "6001", 1, "RMB", 1, 1, 1, 0, 0, "");
  }
  auto window = Window();
  window->resize(500, 400);
  window->show();
  QApplication::processEvents();
  const QRect visible = window->rect();
  for (const bool bottom : {false, true}) {
    bottom ? window->Lines()->scrollToBottom() : window->Lines()->scrollToTop();
    QApplication::processEvents();
    const QTableWidget& totals = *window->Totals();
    EXPECT_TRUE(totals.isVisible());
    EXPECT_TRUE(visible.contains(QRect(totals.mapTo(window.get(), QPoint(0, 0)), totals.size())))
        << bottom;
  }
  QScrollBar* sideways = window->Lines()->horizontalScrollBar();
  ASSERT_GT(sideways->maximum(), 0);
  sideways->setValue(sideways->maximum() / 2);
  EXPECT_EQ(window->Totals()->horizontalScrollBar()->value(), sideways->value());
}

// The title block as the ledger gives it: a voucher without a count of documents leaves the
// space to fill in, one not yet posted leaves 记账 to sign, and a ledger without a company name
// leaves 单位 empty.
TEST_F(VoucherWindowTest, WhatTheLedgerDoesNotKnowIsLeftToFillIn) {
  Exec("delete from HOSTPARAM where PKEY = 'COMPANY'");
  Exec(
      "insert into KJSNDA (NDA001, NDA002, NDA003, NDA007, NDA008, NDA009, NDA011, NDA901) values"
      " ('01', '20041200000012', '20041231', 0, 0, 'admin', 'F', 'lee')");
  auto window = Window("20041200000012");
  EXPECT_EQ(window->TitleBlock()[0]->text().toStdString(), "单位：");
  EXPECT_EQ(window->Header()->text().toStdString(), "凭证号：记字第 12 号");
  EXPECT_EQ(window->TitleBlock()[4]->text().toStdString(), "附单据　　　张");
  EXPECT_EQ(window->Signatures()[1]->text().toStdString(), "记账：");
  EXPECT_EQ(window->Signatures()[4]->text().toStdString(), "制单：admin");
  EXPECT_EQ(window->Footer()->text().toStdString(), "未记账　确认：未确认");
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
  EXPECT_EQ(Text(*window->Totals(), 0, runtime::kColumnSummary), "合计　人民币（大写）：伍分");
}

// A voucher of several pages, as accountants file it: each page but the last ends with 过次页
// and the totals of the lines so far, each page but the first starts with 承前页 and the same
// totals, and the last one holds the totals in figures and in capital numerals. Every page has
// the title block and the signature row.
TEST_F(VoucherWindowTest, PagesCarryTheirTotalsForward) {
  Exec(
      "insert into KJSNDA (NDA001, NDA002, NDA003, NDA007, NDA008, NDA009, NDA011) values"
      " ('01', '20041200000005', '20041231', 1209.5, 1209.5, 'admin', 'F')");
  for (int i = 1; i <= 60; ++i) {
    char no[4];
    std::snprintf(no, sizeof no, "%03d", i);
    Line(no, i == 60 ? "4103" : "6001", i == 60 ? -1 : 1, "RMB", 1, 0, i == 60 ? 1209.5 : 20.5, 0,
         0, "", "20041200000005");
  }
  for (const auto paper : {runtime::VoucherPaper::kA4Landscape, runtime::VoucherPaper::kVoucher}) {
    SCOPED_TRACE(runtime::VoucherPaperOf(paper).name);
    const std::string path = folder.filePath("voucher.pdf").toStdString();
    Window("20041200000005")->ExportPdfTo(path, paper);
    const std::vector<std::string> pages = PdfPages(path);
    ASSERT_GE(pages.size(), 3u);
    int lines = 0;
    std::string carried;
    for (std::size_t page = 0; page < pages.size(); ++page) {
      SCOPED_TRACE(page);
      const std::string& content = pages[page];
      const bool last = page + 1 == pages.size();
      for (const char* part : {"记账凭证", "单位：演示有限公司", "日期：2004年12月31日",
                               "凭证号：记字第5号", "01-20041200000005", "附单据", "借方金额",
                               "会计主管：", "审核：", "出纳：", "制单：admin"})
        EXPECT_TRUE(Contains(content, part)) << part;
      EXPECT_TRUE(Contains(content, "第" + std::to_string(page + 1) + "页/共" +
                                        std::to_string(pages.size()) + "页"));
      EXPECT_EQ(AmountsAfter(content, "承前页"), carried);
      lines += Count(content, "期间损益结转");
      if (last) {
        EXPECT_EQ(AmountsAfter(content, "过次页"), "");
        EXPECT_TRUE(Contains(content, "合计人民币（大写）：壹仟贰佰零玖元伍角整1,209.501,209.50"));
      } else {
        // The lines so far are debits of 20.50 each; the one credit line is the last.
        carried = runtime::AmountFigures(std::to_string(lines * 20.5), 2) + "|0.00";
        EXPECT_EQ(AmountsAfter(content, "过次页"), carried);
        EXPECT_FALSE(Contains(content, "合计"));
      }
    }
    EXPECT_EQ(lines, 60);
    EXPECT_FALSE(Contains(pages.front(), "承前页"));
  }
}

// Summaries, names and codes wrap in their cells, whatever their length: nothing is cut.
TEST_F(VoucherWindowTest, LongTextsWrapInsteadOfBeingCut) {
  const std::string summary =
      "冲销 01-20041200000003 期间损益结转，十二月份的全部损益科目余额转入本年利润";
  Exec(
      "insert into KJSNDA (NDA001, NDA002, NDA003, NDA007, NDA008, NDA009, NDA011) values"
      " ('01', '20041200000006', '20041231', 5, 5, 'admin', 'F')");
  Exec(
      "insert into KJSNDB (NDB001, NDB002, NDB003, NDB004, NDB005, NDB006, NDB007, NDB008,"
      " NDB009, NDB010) values ('01', '20041200000006', '001', :NDB004, '6001', 1, 'RMB', 1, 5,"
      " 5)",
      {summary});
  for (const auto paper : {runtime::VoucherPaper::kA4Landscape, runtime::VoucherPaper::kVoucher}) {
    const std::string path = folder.filePath("wrapped.pdf").toStdString();
    Window("20041200000006")->ExportPdfTo(path, paper);
    const std::string text = PdfText(path);
    std::string whole = summary;
    std::erase(whole, ' ');
    EXPECT_TRUE(Contains(text, whole)) << runtime::VoucherPaperOf(paper).name << ": " << text;
    EXPECT_FALSE(Contains(text, "…"));
  }
}

TEST_F(VoucherWindowTest, PdfOnEitherPaperHasThatPaperSize) {
  for (const auto& [paper, size] : std::vector<std::pair<runtime::VoucherPaper, std::string>>{
           {runtime::VoucherPaper::kA4Landscape, "842 x 595 pts"},
           {runtime::VoucherPaper::kVoucher, "683 x 397 pts"}}) {
    const std::string path = folder.filePath("paper.pdf").toStdString();
    Window()->ExportPdfTo(path, paper);
    EXPECT_TRUE(Contains(PdfInfo(path), "Page size:       " + size)) << PdfInfo(path);
  }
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
                      "01-20041200000003|2004年12月31日|7,327.50|7,327.50|已记账|admin|3|",
                      "01-20041200000004|2004年12月31日|0.00|0.13|未记账|admin|1|"}));
  EXPECT_EQ(totals, "合计  借方 7,327.50  贷方 7,327.63  分录 4 行");
  EXPECT_EQ(opened, "20041200000004");
}

// 打印 goes through the system's print service: the paper chosen on the print dialog's page 凭证
// reaches the printer, which makes as many pages of that size as the voucher has, and the
// document the service received is the voucher.
TEST_F(VoucherWindowTest, PrintsThroughThePrintServiceOnThePaperChosen) {
  testsupport::CupsPrintService service;
  ASSERT_TRUE(service.Ready()) << service.Problem();
  int job = 0;
  for (const auto& [paper, size] : std::vector<std::pair<runtime::VoucherPaper, std::string>>{
           {runtime::VoucherPaper::kVoucher, "683 x 397 pts"},
           {runtime::VoucherPaper::kA4Landscape, "842 x 595 pts"}}) {
    SCOPED_TRACE(runtime::VoucherPaperOf(paper).name);
    auto window = Window();
    std::string printer;
    OnModal<QPrintDialog>([&printer, paper](QPrintDialog* dialog) {
      printer = dialog->printer()->printerName().toStdString();
      if (auto* choice = dialog->findChild<QComboBox*>(QStringLiteral("VoucherPaper")))
        choice->setCurrentIndex(paper == runtime::VoucherPaper::kVoucher ? 1 : 0);
      dialog->accept();
    });
    window->PrintButton()->click();
    ASSERT_EQ(printer, testsupport::CupsPrintService::kPrinter);
    const auto printed = service.WaitForJob(++job);
    ASSERT_EQ(printed.error, "");
    EXPECT_TRUE(Contains(PdfInfo(printed.document), "Page size:       " + size));
    const std::string text = PdfText(printed.document);
    for (const char* part : {"记账凭证", "单位：演示有限公司", "凭证号：记字第3号",
                             "合计人民币（大写）：柒仟叁佰贰拾柒元伍角整", "记账：lee"})
      EXPECT_TRUE(Contains(text, part)) << part;
    // The printer's own pages: as many, of that paper within a point and a half; a printer
    // holds the paper upright and turns a landscape page on it.
    const std::string info = PdfInfo(printed.output);
    EXPECT_TRUE(Contains(info, "Pages:           1")) << info;
    const std::size_t at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    double side[2] = {}, wanted[2] = {};
    std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &side[0], &side[1]);
    std::sscanf(size.c_str(), "%lf x %lf", &wanted[0], &wanted[1]);
    std::sort(std::begin(side), std::end(side));
    std::sort(std::begin(wanted), std::end(wanted));
    EXPECT_NEAR(side[0], wanted[0], 1.5) << info;
    EXPECT_NEAR(side[1], wanted[1], 1.5) << info;
    EXPECT_TRUE(
        Contains(window->StatusBar()->currentMessage().toStdString(),
                 std::string("凭证已送往打印机 ") + testsupport::CupsPrintService::kPrinter));
  }
}

// 导出 PDF asks in the language of the windows for the file and, by its type, the paper, and the
// status bar then says where the voucher went.
TEST_F(VoucherWindowTest, ExportAsksForTheFileAndThePaperAndSaysWhereItWent) {
  runtime::SetUpLocale(*qApp, [](const char*) { return std::string(); });
  auto window = Window();
  const QString path = folder.filePath(QStringLiteral("导出.pdf"));
  std::string accept, filters;
  OnModal<QFileDialog>([&](QFileDialog* dialog) {
    accept = dialog->labelText(QFileDialog::Accept).toStdString();
    filters = dialog->nameFilters().join(QLatin1Char('|')).toStdString();
    dialog->selectNameFilter(dialog->nameFilters().value(1));
    dialog->setDirectory(folder.path());
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      name->setText(QFileInfo(path).fileName());
    static_cast<QDialog*>(dialog)->accept();
  });
  window->PdfButton()->click();
  EXPECT_EQ(accept, "保存(&S)");
  EXPECT_EQ(filters,
            "PDF 文件，A4 横向（297 × 210 mm） (*.pdf)|PDF 文件，凭证纸（241 × 140 mm） (*.pdf)");
  EXPECT_TRUE(Contains(PdfInfo(path.toStdString()), "Page size:       683 x 397 pts"));
  EXPECT_EQ(window->StatusBar()->currentMessage().toStdString(),
            "已导出 PDF（凭证纸（241 × 140 mm））：" + path.toStdString());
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
  OnModal<QFileDialog>([&asked](QFileDialog* dialog) {
    asked = true;
    dialog->reject();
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
