/*
 * Shows vouchers in a table and opens the chosen one through a callback that the caller supplies.
 * The constructor fills the table and adds up the totals in one pass, wires the controls, and fits
 * the window at the end, once there is content to measure. The button, a double click and Return
 * in the list all lead to OpenCurrent. It uses the table's row as the index into the stored
 * vouchers, so the table must keep their order and must not be sorted on its own.
 */
#include "runtime/VoucherListWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "runtime/ListingLanguage.h"
#include "runtime/MessageBoxes.h"
#include "runtime/TableWindow.h"
#include "runtime/VoucherLayout.h"

namespace runtime {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString Money(host::Decimal value) { return Q(ShownAmount(value)); }

// Callers give only the horizontal side; the vertical centring is added here for all cells.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment) {
  return ReadOnlyCell(text, alignment | Qt::AlignVCenter);
}

}  // namespace

VoucherListWindow::VoucherListWindow(std::vector<ledger::VoucherSummary> vouchers, OpenVoucher open,
                                     QWidget* parent)
    : QDialog(parent), vouchers_(std::move(vouchers)), openVoucher_(std::move(open)) {
  setWindowTitle(QStringLiteral("凭证列表"));
  // Counts the member, because the parameter of nearly the same name was moved from in the
  // initialiser list.
  auto* caption = new QLabel(QStringLiteral("本次生成 %1 张凭证").arg(vouchers_.size()), this);

  const QStringList titles = {QStringLiteral("凭证"),     QStringLiteral("日期"),
                              QStringLiteral("借方合计"), QStringLiteral("贷方合计"),
                              QStringLiteral("记账"),     QStringLiteral("制单"),
                              QStringLiteral("行数")};
  list_ = new QTableWidget(static_cast<int>(vouchers_.size()), titles.size(), this);
  list_->setObjectName(QStringLiteral("VoucherList"));
  list_->setHorizontalHeaderLabels(titles);
  MakeReadOnlyTable(*list_);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  const Qt::Alignment left = Qt::AlignLeft, right = Qt::AlignRight;
  // Added up from the vouchers' values and not from the cells, whose texts are already formatted.
  host::Decimal debits, credits;
  int lines = 0;
  for (int row = 0; row < list_->rowCount(); ++row) {
    const ledger::VoucherSummary& v = vouchers_[static_cast<std::size_t>(row)];
    list_->setItem(row, 0, Cell(Q(v.key.ToString()), left));
    list_->setItem(row, 1, Cell(Q(ChineseDate(v.date)), left));
    list_->setItem(row, 2, Cell(Money(v.debit), right));
    list_->setItem(row, 3, Cell(Money(v.credit), right));
    list_->setItem(row, 4,
                   Cell(v.posted ? QStringLiteral("已记账") : QStringLiteral("未记账"), left));
    list_->setItem(row, 5, Cell(Q(v.maker), left));
    list_->setItem(row, 6, Cell(QString::number(v.lines), right));
    debits += v.debit;
    credits += v.credit;
    lines += v.lines;
  }
  // The widths can be measured only when all cells are set; 16 pixels are then added to each
  // column so that texts do not touch.
  list_->resizeColumnsToContents();
  for (int column = 0; column < list_->columnCount(); ++column)
    list_->setColumnWidth(column, list_->columnWidth(column) + 16);
  // Makes the first row current, so 查看 and Return work at once. An empty table has no current row,
  // and OpenCurrent then does nothing.
  if (list_->rowCount() > 0) list_->selectRow(0);

  totals_ = new QLabel(QStringLiteral("合计  借方 %1  贷方 %2  分录 %3 行")
                           .arg(Money(debits), Money(credits), QString::number(lines)),
                       this);
  totals_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  open_ = new QPushButton(QStringLiteral("查看"), this);
  close_ = new QPushButton(QStringLiteral("关闭"), this);
  open_->setToolTip(QStringLiteral("打开选中的凭证 (Enter)"));
  close_->setToolTip(QStringLiteral("关闭 (Esc)"));
  // Return presses the focused button, and 查看 from anywhere else. In the list, Return and a
  // double click open the voucher; the list takes the key, so that the dialog does not press
  // 查看 again once that window is closed.
  for (QPushButton* button : {open_, close_}) button->setAutoDefault(true);
  open_->setDefault(true);
  connect(open_, &QPushButton::clicked, this, &VoucherListWindow::OpenCurrent);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { OpenCurrent(); });
  // The filter sees the list's keys before the table handles them, which lets eventFilter take
  // Return for itself.
  list_->installEventFilter(this);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(totals_);
  buttons->addStretch(1);
  buttons->addWidget(open_);
  buttons->addWidget(close_);

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);

  auto* body = new QVBoxLayout();
  body->addWidget(caption);
  body->addWidget(list_, 1);
  body->addLayout(buttons);
  // The margins go to the inner layout and the outer one has none, so the status bar reaches the
  // window's edges while the table and the buttons keep their distance.
  const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
  body->setContentsMargins(margin, margin, margin, margin);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(body, 1);
  layout->addWidget(statusBar_);

  // Comes after the buttons are in their row, because the size hint passed here counts them.
  FitToTable(*this, *list_, *body, buttons->sizeHint().width());
  // With the focus in the list, the first Return goes to eventFilter and opens the selected
  // voucher.
  list_->setFocus();
}

bool VoucherListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the number pad carries KeypadModifier, so that flag is masked out before the test.
    // With Shift, Ctrl or Alt held, the key goes on to the usual handling.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      OpenCurrent();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void VoucherListWindow::OpenCurrent() {
  const int row = list_->currentRow();
  // currentRow is -1 when no cell is current, and calling an empty std::function would throw.
  if (row < 0 || row >= static_cast<int>(vouchers_.size()) || !openVoucher_) return;
  // This runs as a slot, and an exception must not pass through Qt's event loop, so it ends here
  // in a message box. The list stays open, and another voucher can be chosen.
  try {
    openVoucher_(vouchers_[static_cast<std::size_t>(row)].key, this);
  } catch (const std::exception& error) {
    ShowErrorBox(DescribeError(error), this);
  }
}

}  // namespace runtime
