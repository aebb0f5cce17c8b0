/*
 * Shows one voucher in a dialog and sends it to a printer or a PDF file. The constructor lays the
 * voucher out once and fills the title block, the table of lines, the totals and the signatures
 * from that layout; printing paints the same layout, while the PDF export starts again from the
 * stored voucher. The totals are a second table whose column widths and sideways position follow
 * the lines, never the other way round. Printing and exporting start from buttons that go through
 * Run, which turns an exception into an error box.
 */
#include "runtime/VoucherWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "runtime/MessageBoxes.h"
#include "runtime/TableWindow.h"

namespace runtime {

namespace {

// How long the status bar says where an export went.
constexpr int kExportMessageMs = 15000;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* HeaderLabel(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(Q(text), parent);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// The item has no owner yet: the caller must hand it to a table with setItem, which then deletes
// it.
QTableWidgetItem* Cell(const std::string& text, Qt::Alignment alignment) {
  return ReadOnlyCell(Q(text), alignment);
}

// The file types of the export dialog, one per paper.
QString PaperFilter(const VoucherPaperInfo& paper) {
  // The caption's brackets are full-width, so the only ASCII pair holds the pattern, as in "PDF
  // 文件，A4 横向（297 × 210 mm） (*.pdf)". ExportPdf finds the paper by this whole text, so captions
  // must differ from one another.
  return QStringLiteral("PDF 文件，%1 (*.pdf)").arg(Q(paper.caption));
}

}  // namespace

// The layout is made from the member, since the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so voucher_ must stay declared before layout_.
VoucherWindow::VoucherWindow(VoucherDocument voucher, QWidget* parent)
    : QDialog(parent), voucher_(std::move(voucher)), layout_(LayOutVoucher(voucher_)) {
  setWindowTitle(Q(VoucherDocumentName(voucher_)));

  // The title block, as the printed page has it.
  title_ = new QLabel(Q(layout_.title), this);
  title_->setObjectName(QStringLiteral("VoucherTitle"));
  QFont titleFont = title_->font();
  // A font sized in points reports a pixel size of -1, so QFontInfo supplies the real one.
  // Multiplying first keeps the integer division exact enough: 15 pixels become 27, where 9 / 5
  // alone would be 1.
  titleFont.setPixelSize(QFontInfo(titleFont).pixelSize() * 9 / 5);
  titleFont.setBold(true);
  title_->setFont(titleFont);
  title_->setAlignment(Qt::AlignCenter);
  header_ = HeaderLabel(layout_.number, this);
  // The grid below places these labels by index, so their order here decides where each one
  // stands.
  titleBlock_ = {HeaderLabel(layout_.company, this), HeaderLabel(layout_.date, this), header_,
                 HeaderLabel(layout_.reference, this), HeaderLabel(layout_.attachments, this)};
  auto* block = new QGridLayout();
  block->addWidget(title_, 0, 0, 1, 3);
  block->addWidget(titleBlock_[0], 1, 0, Qt::AlignLeft);
  block->addWidget(titleBlock_[1], 1, 1, Qt::AlignCenter);
  block->addWidget(titleBlock_[2], 1, 2, Qt::AlignRight);
  block->addWidget(titleBlock_[3], 2, 0, Qt::AlignLeft);
  block->addWidget(titleBlock_[4], 2, 2, Qt::AlignRight);
  // Equal stretch keeps the middle column in the middle, however long the texts at the sides are.
  for (int column = 0; column < 3; ++column) block->setColumnStretch(column, 1);

  const int columns = static_cast<int>(layout_.columns.size());
  const int rows = static_cast<int>(layout_.rows.size());
  lines_ = new QTableWidget(rows, columns, this);
  lines_->setObjectName(QStringLiteral("VoucherLines"));
  MakeReadOnlyTable(*lines_);
  // Column widths are planned in digits of the current font: with a digit 8 pixels wide the unit
  // is 10, and a relative width of 12 gives 12 * 10 + 12 = 132 pixels.
  const int unit = fontMetrics().horizontalAdvance(QLatin1Char('0')) + 2;
  for (int column = 0; column < columns; ++column) {
    const VoucherColumn& shape = layout_.columns[static_cast<std::size_t>(column)];
    lines_->setHorizontalHeaderItem(column, new QTableWidgetItem(Q(shape.title)));
    for (int row = 0; row < rows; ++row)
      lines_->setItem(row, column,
                      Cell(layout_.rows[static_cast<std::size_t>(row)][column], shape.alignment));
    lines_->setColumnWidth(column, shape.relativeWidth * unit + 12);
  }
  // Wide enough for what the cells and titles hold.
  for (int column = 0; column < columns; ++column) {
    // The planned width is read first because resizing to the contents overwrites it. The larger
    // one wins: planned 132 stays against contents of 90 and gives way to contents of 180.
    const int planned = lines_->columnWidth(column);
    lines_->resizeColumnToContents(column);
    lines_->setColumnWidth(column, std::max(planned, lines_->columnWidth(column)));
  }

  // The totals row under the lines, column for column; it scrolls sideways with them.
  totals_ = new QTableWidget(1, columns, this);
  totals_->setObjectName(QStringLiteral("VoucherTotals"));
  MakeReadOnlyTable(*totals_);
  totals_->horizontalHeader()->hide();
  totals_->setFocusPolicy(Qt::NoFocus);
  totals_->setSelectionMode(QAbstractItemView::NoSelection);
  totals_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  totals_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont bold = totals_->font();
  bold.setBold(true);
  auto totalsCell = [&](int column, const std::string& text, Qt::Alignment alignment) {
    QTableWidgetItem* item = Cell(text, alignment);
    item->setFont(bold);
    totals_->setItem(0, column, item);
  };
  totalsCell(kColumnSummary, layout_.totalsCaption, Qt::AlignLeft | Qt::AlignVCenter);
  // The caption's cell covers the columns from the summary up to the one before the debit, so none
  // of those get an item of their own.
  totals_->setSpan(0, kColumnSummary, 1, kColumnDebit - kColumnSummary);
  totalsCell(kColumnDebit, layout_.debitTotal, Qt::AlignRight | Qt::AlignVCenter);
  totalsCell(kColumnCredit, layout_.creditTotal, Qt::AlignRight | Qt::AlignVCenter);
  for (int column = kColumnCredit + 1; column < columns; ++column) totalsCell(column, {}, {});
  // The caption is as wide as the columns it spans: they grow when it needs more.
  const int captionWidth = QFontMetrics(bold).horizontalAdvance(Q(layout_.totalsCaption)) + 24;
  // Only the summary column takes up the shortfall: a caption of 340 pixels over columns of 300
  // widens it by 40. This must come before the widths are copied to the totals.
  int spanned = 0;
  for (int column = kColumnSummary; column < kColumnDebit; ++column)
    spanned += lines_->columnWidth(column);
  if (captionWidth > spanned)
    lines_->setColumnWidth(kColumnSummary,
                           lines_->columnWidth(kColumnSummary) + captionWidth - spanned);
  // The resize signal is connected only after this, so the widths set so far have to be copied by
  // hand.
  for (int column = 0; column < columns; ++column)
    totals_->setColumnWidth(column, lines_->columnWidth(column));
  connect(lines_->horizontalHeader(), &QHeaderView::sectionResized, totals_,
          [this](int column, int, int width) { totals_->setColumnWidth(column, width); });
  // The totals' own bar is hidden but still holds the scroll position, so setting its value moves
  // the row.
  connect(lines_->horizontalScrollBar(), &QScrollBar::valueChanged, totals_->horizontalScrollBar(),
          &QScrollBar::setValue);
  // Exactly one row, plus the frame above and below: a row of 30 with a frame of 1 gives 32.
  totals_->setFixedHeight(totals_->verticalHeader()->defaultSectionSize() +
                          2 * totals_->frameWidth());
  // Under the lines' own scroll bar the totals keep that much room, so the columns line up.
  auto* totalsRow = new QHBoxLayout();
  totalsRow->setSpacing(0);
  totalsRow->addWidget(totals_, 1);
  auto* scrollBarRoom = new QWidget(this);
  scrollBarRoom->setFixedWidth(lines_->verticalScrollBar()->sizeHint().width());
  totalsRow->addWidget(scrollBarRoom);
  // A range of 0 to 5 means that the lines scroll and their bar takes up width; at 0 to 0 the
  // spacer is hidden and the totals get its room.
  connect(
      lines_->verticalScrollBar(), &QScrollBar::rangeChanged, scrollBarRoom,
      [scrollBarRoom](int minimum, int maximum) { scrollBarRoom->setVisible(maximum > minimum); });

  // 会计主管 · 记账 · 审核 · 出纳 · 制单.
  auto* signatureRow = new QHBoxLayout();
  for (const VoucherSignature& signature : layout_.signatures) {
    signatures_.push_back(HeaderLabel(SignatureText(signature), this));
    signatureRow->addWidget(signatures_.back(), 1);
  }

  footer_ = HeaderLabel(layout_.state + "　" + layout_.confirmation, this);

  print_ = new QPushButton(QStringLiteral("打印"), this);
  pdf_ = new QPushButton(QStringLiteral("导出 PDF"), this);
  close_ = new QPushButton(QStringLiteral("关闭"), this);
  // The shortcut is set before the tooltip, which reads it back in the platform's own notation.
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
  // Qt does not support exceptions leaving a slot, so both actions that can fail are started
  // through Run.
  connect(print_, &QPushButton::clicked, this, [this]() { Run(&VoucherWindow::Print); });
  connect(pdf_, &QPushButton::clicked, this, [this]() { Run(&VoucherWindow::ExportPdf); });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(footer_);
  buttons->addStretch(1);
  for (QPushButton* button : {print_, pdf_, close_}) buttons->addWidget(button);

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);

  auto* body = new QVBoxLayout();
  body->addLayout(block);
  body->addWidget(lines_, 1);
  body->addLayout(totalsRow);
  body->addLayout(signatureRow);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  // The outer layout has no margins so that the status bar reaches the dialog's edges; the body
  // gets the style's usual margin instead.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
  body->setContentsMargins(margin, margin, margin, margin);
  layout->addLayout(body, 1);
  layout->addWidget(statusBar_);

  FitToTable(*this, *lines_, *body);
  lines_->setFocus();
}

// Runs the print dialog and paints the layout on the chosen paper. Cancelling leaves without a
// message, and a HostError from the painting goes up to Run before success is reported.
void VoucherWindow::Print() {
  QPrinter printer(QPrinter::HighResolution);
  PrepareVoucherPrinter(printer, voucher_);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("打印凭证"));
  // The paper is chosen on a page of the dialog's own: the voucher is laid out for it.
  auto* page = new QWidget();
  page->setWindowTitle(QStringLiteral("凭证"));
  auto* paper = new QComboBox(page);
  paper->setObjectName(QStringLiteral("VoucherPaper"));
  for (const VoucherPaperInfo& info : VoucherPapers()) paper->addItem(Q(info.caption));
  auto* form = new QFormLayout(page);
  form->addRow(QStringLiteral("纸张："), paper);
  dialog.setOptionTabs({page});
  if (dialog.exec() != QDialog::Accepted) return;
  // The box was filled in the order of VoucherPapers, so its index is an index into that list; -1,
  // nothing selected, falls back to the first paper.
  const VoucherPaper chosen =
      VoucherPapers()[static_cast<std::size_t>(std::max(0, paper->currentIndex()))].paper;
  // Set after the dialog so that the chosen paper replaces the page the printer had until then,
  // and before painting, which goes by the device's page.
  printer.setPageLayout(VoucherPageLayout(chosen));
  PaintVoucher(layout_, printer);
  statusBar_->showMessage(QStringLiteral("凭证已送往打印机 %1（%2）")
                              .arg(printer.printerName(), Q(VoucherPaperOf(chosen).caption)),
                          kExportMessageMs);
}

void VoucherWindow::ExportPdf() {
  // Voucher 01-20041200000003 is offered as "凭证-01-20041200000003.pdf".
  const QString suggested = Q("凭证-" + voucher_.type + "-" + voucher_.number + ".pdf");
  QStringList filters;
  for (const VoucherPaperInfo& info : VoucherPapers()) filters << PaperFilter(info);
  // Goes in as the preselected file type and comes back as the one the user picked.
  QString filter = filters.front();
  // Qt's own dialog, which speaks the language of the windows.
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出 PDF"), suggested,
                                                    filters.join(QStringLiteral(";;")), &filter,
                                                    QFileDialog::DontUseNativeDialog);
  if (path.isEmpty()) return;
  // The filters stand in the order of VoucherPapers, so the position found is the paper's index; a
  // filter that is not found gives -1 and so the first paper.
  const auto chosen =
      static_cast<std::size_t>(std::max(0, static_cast<int>(filters.indexOf(filter))));
  ExportPdfTo(path.toStdString(), VoucherPapers()[chosen].paper);
}

// The export without its dialog. Errors go to the caller: ExportPdf passes them on to Run, any
// other caller has to catch them itself.
void VoucherWindow::ExportPdfTo(const std::string& path, VoucherPaper paper) {
  WriteVoucherPdf(voucher_, path, paper);
  // Both texts are filled in by one call, so a path that contains "%1" is shown as it is.
  statusBar_->showMessage(
      QStringLiteral("已导出 PDF（%1）：%2")
          .arg(Q(VoucherPaperOf(paper).caption), QDir::toNativeSeparators(Q(path))),
      kExportMessageMs);
}

// Takes the action as a member pointer so that one handler serves them all. Only exceptions
// derived from std::exception are caught; the window stays open after the error box.
void VoucherWindow::Run(void (VoucherWindow::*action)()) {
  try {
    (this->*action)();
  } catch (const std::exception& error) {
    ShowErrorBox(DescribeError(error), this);
  }
}

}  // namespace runtime
