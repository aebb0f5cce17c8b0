#pragma once
// The window of the host module VOLDA09: one voucher laid out as a 记账凭证, with its title,
// header, lines in debit and credit columns, the totals row in figures and capital numerals,
// and the buttons 打印, 导出 PDF and 关闭.
#include <QDialog>
#include <string>

#include "host/Export.h"
#include "runtime/VoucherDocument.h"
#include "runtime/VoucherLayout.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace runtime {

class VOLHOST_API VoucherWindow : public QDialog {
  Q_OBJECT
 public:
  explicit VoucherWindow(VoucherDocument voucher, QWidget* parent = nullptr);

  // Asks for a printer and prints the voucher on it.
  void Print();
  // Asks for a file name and writes the voucher's pages there as a PDF.
  void ExportPdf();
  // Writes the voucher's pages as a PDF file, without asking.
  void ExportPdfTo(const std::string& path);

  const VoucherDocument& Voucher() const { return voucher_; }
  QTableWidget* Lines() const { return lines_; }
  QLabel* Title() const { return title_; }
  QLabel* Header() const { return header_; }
  QLabel* Footer() const { return footer_; }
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
  QTableWidget* lines_;
  QLabel* footer_;
  QPushButton* print_;
  QPushButton* pdf_;
  QPushButton* close_;
};

}  // namespace runtime
