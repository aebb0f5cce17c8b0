#pragma once
// The window of the host module VOLDA09: one voucher laid out as a 记账凭证 with the title block
// of its printed page, its lines in debit and credit columns, the totals row in figures and
// capital numerals always in view below them, the signature row, and the buttons 打印, 导出
// PDF and 关闭. The status bar says where an export went.
#include <QDialog>
#include <string>
#include <vector>

#include "host/Export.h"
#include "runtime/VoucherDocument.h"
#include "runtime/VoucherLayout.h"
#include "runtime/VoucherPage.h"

class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace runtime {

class VOLHOST_API VoucherWindow : public QDialog {
  Q_OBJECT
 public:
  explicit VoucherWindow(VoucherDocument voucher, QWidget* parent = nullptr);

  // Asks for a printer, and the paper on the dialog's page 凭证, and prints the voucher.
  void Print();
  // Asks for a file name and a paper (the file types of the dialog) and writes the voucher's
  // pages there as a PDF; the status bar says where.
  void ExportPdf();
  // Writes the voucher's pages as a PDF file, without asking; the status bar says where.
  void ExportPdfTo(const std::string& path, VoucherPaper paper = VoucherPaper::kA4Landscape);

  const VoucherDocument& Voucher() const { return voucher_; }
  QTableWidget* Lines() const { return lines_; }
  // The totals row, a table of its own under the lines, so that it stays in view.
  QTableWidget* Totals() const { return totals_; }
  QLabel* Title() const { return title_; }
  // The number as it is read, "凭证号：记字第 3 号".
  QLabel* Header() const { return header_; }
  // The title block's labels and the signature row's, in order.
  const std::vector<QLabel*>& TitleBlock() const { return titleBlock_; }
  const std::vector<QLabel*>& Signatures() const { return signatures_; }
  QLabel* Footer() const { return footer_; }
  QStatusBar* StatusBar() const { return statusBar_; }
  QPushButton* PrintButton() const { return print_; }
  QPushButton* PdfButton() const { return pdf_; }
  QPushButton* CloseButton() const { return close_; }

 private:
  // Runs a button's action; an error is shown over the window and does not close it.
  void Run(void (VoucherWindow::*action)());

  VoucherDocument voucher_;
  VoucherLayout layout_;
  QLabel* title_;
  QLabel* header_;
  std::vector<QLabel*> titleBlock_;
  QTableWidget* lines_;
  QTableWidget* totals_;
  std::vector<QLabel*> signatures_;
  QLabel* footer_;
  QStatusBar* statusBar_;
  QPushButton* print_;
  QPushButton* pdf_;
  QPushButton* close_;
};

}  // namespace runtime
