#include "runtime/VoucherWindow.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "runtime/MessageBoxes.h"
#include "runtime/TableWindow.h"
#include "runtime/VoucherPage.h"

namespace runtime {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* HeaderLabel(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(Q(text), parent);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QTableWidgetItem* Cell(const std::string& text, Qt::Alignment alignment) {
  return ReadOnlyCell(Q(text), alignment);
}

}  // namespace

VoucherWindow::VoucherWindow(VoucherDocument voucher, QWidget* parent)
    : QDialog(parent), voucher_(std::move(voucher)), layout_(LayOutVoucher(voucher_)) {
  setWindowTitle(Q(VoucherDocumentName(voucher_)));

  title_ = new QLabel(Q(layout_.title), this);
  title_->setObjectName(QStringLiteral("VoucherTitle"));
  QFont titleFont = title_->font();
  titleFont.setPixelSize(QFontInfo(titleFont).pixelSize() * 9 / 5);
  titleFont.setBold(true);
  title_->setFont(titleFont);
  auto* titleRow = new QHBoxLayout();
  titleRow->addStretch(1);
  titleRow->addWidget(title_);
  titleRow->addStretch(1);

  header_ = HeaderLabel(layout_.number, this);
  auto* headerRow = new QHBoxLayout();
  headerRow->addWidget(header_);
  headerRow->addStretch(1);
  headerRow->addWidget(HeaderLabel(layout_.date, this));
  headerRow->addStretch(1);
  headerRow->addWidget(HeaderLabel(layout_.maker, this));
  headerRow->addSpacing(24);
  headerRow->addWidget(HeaderLabel(layout_.posted, this));

  const int columns = static_cast<int>(layout_.columns.size());
  const int rows = static_cast<int>(layout_.rows.size());
  lines_ = new QTableWidget(rows + 1, columns, this);
  lines_->setObjectName(QStringLiteral("VoucherLines"));
  MakeReadOnlyTable(*lines_);
  const int unit = fontMetrics().horizontalAdvance(QLatin1Char('0')) + 2;
  for (int column = 0; column < columns; ++column) {
    const VoucherColumn& shape = layout_.columns[static_cast<std::size_t>(column)];
    lines_->setHorizontalHeaderItem(column, new QTableWidgetItem(Q(shape.title)));
    for (int row = 0; row < rows; ++row)
      lines_->setItem(row, column,
                      Cell(layout_.rows[static_cast<std::size_t>(row)][column], shape.alignment));
    lines_->setColumnWidth(column, shape.relativeWidth * unit + 12);
  }
  // Wide enough for what the cells and titles hold; the totals caption spans several columns,
  // so it is put in after the widths are set.
  for (int column = 0; column < columns; ++column) {
    const int planned = lines_->columnWidth(column);
    lines_->resizeColumnToContents(column);
    lines_->setColumnWidth(column, std::max(planned, lines_->columnWidth(column)));
  }

  QFont bold = lines_->font();
  bold.setBold(true);
  auto totalsCell = [&](int column, const std::string& text, Qt::Alignment alignment) {
    QTableWidgetItem* item = Cell(text, alignment);
    item->setFont(bold);
    lines_->setItem(rows, column, item);
  };
  totalsCell(kColumnSummary, layout_.totalsCaption, Qt::AlignLeft | Qt::AlignVCenter);
  lines_->setSpan(rows, kColumnSummary, 1, kColumnDebit - kColumnSummary);
  totalsCell(kColumnDebit, layout_.debitTotal, Qt::AlignRight | Qt::AlignVCenter);
  totalsCell(kColumnCredit, layout_.creditTotal, Qt::AlignRight | Qt::AlignVCenter);
  for (int column = kColumnCredit + 1; column < columns; ++column) totalsCell(column, {}, {});

  footer_ = HeaderLabel(layout_.confirmation, this);

  print_ = new QPushButton(QStringLiteral("打印"), this);
  pdf_ = new QPushButton(QStringLiteral("导出 PDF"), this);
  close_ = new QPushButton(QStringLiteral("关闭"), this);
  print_->setShortcut(QKeySequence::Print);
  print_->setToolTip(
      QStringLiteral("打印凭证 (%1)").arg(print_->shortcut().toString(QKeySequence::NativeText)));
  pdf_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  pdf_->setToolTip(QStringLiteral("把凭证导出为 PDF 文件 (%1)")
                       .arg(pdf_->shortcut().toString(QKeySequence::NativeText)));
  close_->setToolTip(QStringLiteral("关闭 (Esc)"));
  // Return presses the focused button, and 关闭 from anywhere else.
  for (QPushButton* button : {print_, pdf_, close_}) button->setAutoDefault(true);
  close_->setDefault(true);
  connect(print_, &QPushButton::clicked, this, [this]() { Run(&VoucherWindow::Print); });
  connect(pdf_, &QPushButton::clicked, this, [this]() { Run(&VoucherWindow::ExportPdf); });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(footer_);
  buttons->addStretch(1);
  for (QPushButton* button : {print_, pdf_, close_}) buttons->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(titleRow);
  layout->addLayout(headerRow);
  layout->addWidget(lines_, 1);
  layout->addLayout(buttons);

  FitToTable(*this, *lines_, *layout);
  lines_->setFocus();
}

void VoucherWindow::Print() {
  QPrinter printer(QPrinter::HighResolution);
  PrepareVoucherPrinter(printer, voucher_);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("打印凭证"));
  if (dialog.exec() != QDialog::Accepted) return;
  PaintVoucher(layout_, printer);
}

void VoucherWindow::ExportPdf() {
  const QString suggested = Q("凭证-" + voucher_.type + "-" + voucher_.number + ".pdf");
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出 PDF"), suggested,
                                                    QStringLiteral("PDF 文件 (*.pdf)"));
  if (path.isEmpty()) return;
  ExportPdfTo(path.toStdString());
}

void VoucherWindow::ExportPdfTo(const std::string& path) { WriteVoucherPdf(voucher_, path); }

void VoucherWindow::Run(void (VoucherWindow::*action)()) {
  try {
    (this->*action)();
  } catch (const std::exception& error) {
    ShowErrorBox(DescribeError(error), this);
  }
}

}  // namespace runtime
