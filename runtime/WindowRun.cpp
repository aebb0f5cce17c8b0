/*
 * Prepares the process for windows and, once a module has closed, offers to open the vouchers of
 * its last report when no window has shown them. The offer builds a question box from that report
 * and, if the user accepts, passes the voucher type and numbers back to the session. The box is
 * built apart from being run, and both steps read the last report, so no report may be added
 * between them.
 */
#include "runtime/WindowRun.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "data/Names.h"
#include "runtime/Localization.h"
#include "runtime/LockWaitDisplay.h"
#include "runtime/MessageBoxes.h"
#include "runtime/Session.h"

namespace runtime {

namespace {

// The vouchers of the module's last report, when it made some and nothing showed them.
const host::RunReport* VouchersNotShown(const Session& session) {
  if (session.headless() || session.reports().empty()) return nullptr;
  const host::RunReport& report = session.reports().back();
  // Past this test the voucher list is not empty, which the callers rely on when they take its
  // front and back.
  if (report.kind != host::RunReport::Kind::kPosted || report.vouchers.empty()) return nullptr;
  // One call of the showing module anywhere in the session is enough to drop the offer, whichever
  // vouchers it showed.
  for (const PartnerCall& call : session.partnerCalls())
    if (call.module == data::kShowVoucherModule) return nullptr;
  return &report;
}

}  // namespace

void SetUpWindowRun(QApplication& application) {
  SetUpLocale(application);
  ShowLockWaitsInForms();
}

QMessageBox* MakeVouchersMadeBox(const Session& session) {
  const host::RunReport* report = VouchersNotShown(session);
  if (report == nullptr) return nullptr;
  const auto& vouchers = report->vouchers;
  const host::ReportedVoucher& first = vouchers.front();
  const QString named = QString::fromStdString(first.typeName + " " + first.Key());
  // With three vouchers the text gives the count 3, the first by type name and key, and the last
  // by key alone. Both names go in through one arg call, so a "%3" inside the first is not taken
  // for a placeholder.
  const QString text =
      vouchers.size() == 1
          ? QStringLiteral("已生成凭证 %1，尚未记账。现在查看这张凭证吗？").arg(named)
          : QStringLiteral("已生成 %1 张凭证（%2 至 %3），尚未记账。现在查看凭证列表吗？")
                .arg(vouchers.size())
                .arg(named, QString::fromStdString(vouchers.back().Key()));
  auto* box = new QMessageBox(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                              QMessageBox::NoButton, QApplication::activeWindow());
  // Without this Qt guesses the format, and a type name that looks like markup would be rendered
  // as such.
  box->setTextFormat(Qt::PlainText);
  QPushButton* open = box->addButton(QStringLiteral("查看"), QMessageBox::AcceptRole);
  box->addButton(QStringLiteral("不查看"), QMessageBox::RejectRole);
  box->setDefaultButton(open);
  return box;
}

void OfferVouchersMade(Session& session) {
  const std::unique_ptr<QMessageBox> box(MakeVouchersMadeBox(session));
  if (!box) return;
  box->exec();
  // Closing the box with Escape counts as its reject button, so that ends here too.
  if (box->buttonRole(box->clickedButton()) != QMessageBox::AcceptRole) return;
  const host::RunReport& report = session.reports().back();
  host::TextList numbers;
  for (const host::ReportedVoucher& voucher : report.vouchers) numbers.push_back(voucher.number);
  try {
    session.ShowVouchers(report.vouchers.front().type, numbers);
  } catch (const std::exception& error) {
    ShowErrorBox(DescribeError(error), QApplication::activeWindow());
  }
}

}  // namespace runtime
