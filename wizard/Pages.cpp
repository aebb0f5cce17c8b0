// The wizard: moving between the two pages, the checks that can block page two, the check
// of the voucher date before a generation, and the calendar lookup of the date field.
#include <memory>

#include "data/MessageCodes.h"
#include "data/Names.h"
#include "data/Statements.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "plugin/FrmVOLda28.h"

namespace volda28 {

namespace {

constexpr int kPageOne = 0;
constexpr int kPageTwo = 1;

// Visible as set on the control itself, whether or not its page is showing.
bool Shown(const QWidget* control) { return !control->isHidden(); }

}  // namespace

bool TfrmVOLda28::CanGoNext() {
  if (pgBatch->ActivePageIndex() != kPageOne) return true;
  const host::TDataSource* source = gdData->DataSource();
  if (source && source->DataSet && source->DataSet->RecordCount() > 0) return true;
  DECoder().QORMsgDlg(data::kMsgNoAccounts, {}, 0, "");
  return false;
}

void TfrmVOLda28::btnNextClick(QObject* /*sender*/) {
  if (!CanGoNext()) return;
  pgBatch->SetActivePageIndex(pgBatch->ActivePageIndex() + 1);
  RefreshStepChecks();
}

void TfrmVOLda28::btnPriorClick(QObject* /*sender*/) {
  // Page one has nothing before it; the button is disabled there.
  if (pgBatch->ActivePageIndex() > kPageOne)
    pgBatch->SetActivePageIndex(pgBatch->ActivePageIndex() - 1);
  RefreshStepChecks();
}

void TfrmVOLda28::RefreshStepChecks() {
  UpdateButtons();
  if (pgBatch->ActivePageIndex() != kPageTwo) return;

  // A voucher type with manual numbering cannot take a generated number. With no type chosen
  // (or one the ledger does not hold) the warning keeps what it showed.
  {
    const std::unique_ptr<host::TurADODataSet> numbering(
        OpenSQLData({data::kSelectNumbering, {cboVoucherType->GetValue()}}, 0));
    if (!numbering->IsEmpty()) {
      numbering->First();
      lbl01->setVisible(numbering->FieldByName("NUA006").AsString() == data::kManualNumbering);
    }
  }

  // Unposted vouchers in the open period would be left out of the balances.
  const std::string unposted = DECoder().OpenValidate(
      data::kVoucherHeaders, data::kValidateUnposted, {}, {"NDA001", "NDA002"}, "", false);
  lbl02->setVisible(!unposted.empty());

  img01->setVisible(Shown(lbl01));
  img02->setVisible(Shown(lbl02));
  edDate->setVisible(!Shown(lbl01) && !Shown(lbl02));
  const bool ready = Shown(edDate);
  chkType->setVisible(ready);
  cboVoucherType->setVisible(ready);
  lblVoucherType->setVisible(ready);
  btnGenData->setEnabled(ready);
}

void TfrmVOLda28::btnGenDataClick(QObject* /*sender*/) {
  const std::string voucherDate = edDate->Text();
  if (voucherDate.empty()) {
    DECoder().QORMsgDlg(data::kMsgRequired, {edDate->EditLabel()->text().toStdString()}, 0, "");
    return;
  }

  if (host::IsFlagSet(DECoder().GetInfo(data::kNodeLedger, data::kCalendarPeriods))) {
    FVoucherPeriod = voucherDate.substr(0, 6);
  } else {
    // The period holding the date; where periods overlap, the latest year wins.
    const auto periods = std::make_unique<host::TurADODataSet>(this);
    periods->LoadFromString(
        DECoder().GetSQLData({data::kSelectPeriodOfDate, {voucherDate, voucherDate}}, 0));
    FVoucherPeriod.clear();
    if (!periods->IsEmpty()) {
      periods->First();
      FVoucherPeriod =
          periods->FieldByName("NAB001").AsString() + periods->FieldByName("NAB002").AsString();
    }
  }

  const std::string openPeriod = DECoder().GetInfo(data::kNodeLedger, data::kOpenYear) +
                                 DECoder().GetInfo(data::kNodeLedger, data::kOpenPeriod);
  if (FVoucherPeriod < openPeriod) {
    DECoder().QORMsgDlg(data::kMsgDateBeforeClosed, {data::kArgDateBeforeClosed}, 0, "");
    host::Abort();
  }

  Go();
  Close();
}

void TfrmVOLda28::btnExitClick(QObject* /*sender*/) { Close(); }

void TfrmVOLda28::OpenF2Window(quint16& key, QWidget* control) {
  TfrmBatch::OpenF2Window(key, control);
  if (control == nullptr || control != edDate) return;
  const std::string date = DECoder().OpenPartner(data::kCalendarModule, {edDate->Text()});
  DECoder().PutDatas(date, edDate, nullptr, nullptr);
}

}  // namespace volda28
