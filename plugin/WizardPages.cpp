// The wizard: moving between the two pages, the checks that can block page two, the check
// of the voucher date before a generation, and the calendar lookup of the date field.
#include "data/MessageCodes.h"
#include "data/Names.h"
#include "data/Statements.h"
#include "generation/RequestCheck.h"
#include "generation/VoucherNumbering.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "plugin/FrmVOLda28.h"
#include "wizard/PageTwoState.h"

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
  ShowPageTwo(CheckPageTwo(), false);
}

PageTwoState TfrmVOLda28::CheckPageTwo() {
  PageTwoState state;
  // With no type chosen (or one the ledger does not hold) the warning keeps what it showed.
  const Numbering numbering = ReadNumbering(DECoder(), cboVoucherType->GetValue());
  state.manualNumbering = numbering.found ? numbering.mode == data::kManualNumbering : Shown(lbl01);
  state.unpostedVouchers = !DECoder()
                                .OpenValidate(data::kVoucherHeaders, data::kValidateUnposted, {},
                                              {"NDA001", "NDA002"}, "", false)
                                .empty();
  return state;
}

void TfrmVOLda28::ShowPageTwo(const PageTwoState& state, bool onGenerate) {
  lbl01->setVisible(state.manualNumbering);
  lbl02->setVisible(state.unpostedVouchers);
  img01->setVisible(state.manualNumbering);
  img02->setVisible(state.unpostedVouchers);
  const bool inputs = state.InputsShown(onGenerate);
  edDate->setVisible(inputs);
  chkType->setVisible(inputs);
  cboVoucherType->setVisible(inputs);
  lblVoucherType->setVisible(inputs);
  btnGenData->setEnabled(inputs);
}

void TfrmVOLda28::btnGenDataClick(QObject* /*sender*/) {
  // The type may have been changed, and a voucher left unposted elsewhere, since the page was
  // entered: the checks hold for what is generated, not for what the page showed first.
  const PageTwoState state = CheckPageTwo();
  ShowPageTwo(state, true);
  if (!state.Ready()) return;
  const RequestVerdict verdict =
      CheckRequest(ReadRequest(), DECoder(), edDate->EditLabel()->text().toStdString());
  FVoucherPeriod = verdict.voucherPeriod;
  if (!verdict.accepted) {
    DECoder().QORMsgDlg(verdict.code, verdict.args, 0, "");
    if (verdict.abort) host::Abort();
    return;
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
