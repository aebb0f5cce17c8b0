#pragma once
// The window of the host module VOLDA09 for the vouchers of a generation that posted several:
// one row per voucher (voucher, date, debit and credit totals, posted, maker, lines) and the
// totals of them all; 查看 (or a double click, or Return in the list) opens the voucher's own
// window.
#include <QDialog>
#include <functional>
#include <vector>

#include "host/Export.h"
#include "ledger/VoucherList.h"

class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace runtime {

class VOLHOST_API VoucherListWindow : public QDialog {
  Q_OBJECT
 public:
  using OpenVoucher = std::function<void(const ledger::VoucherKey&, QWidget* parent)>;
  VoucherListWindow(std::vector<ledger::VoucherSummary> vouchers, OpenVoucher open,
                    QWidget* parent = nullptr);

  // Opens the voucher of the current row, if there is one.
  void OpenCurrent();

  QTableWidget* List() const { return list_; }
  QLabel* Totals() const { return totals_; }
  QPushButton* OpenButton() const { return open_; }
  QPushButton* CloseButton() const { return close_; }
  QStatusBar* StatusBar() const { return statusBar_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<ledger::VoucherSummary> vouchers_;
  OpenVoucher openVoucher_;
  QTableWidget* list_;
  QLabel* totals_;
  QPushButton* open_;
  QPushButton* close_;
  QStatusBar* statusBar_;
};

}  // namespace runtime
