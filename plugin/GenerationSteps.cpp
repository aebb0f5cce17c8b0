// The batch frame's steps of a generation, as adapters: the request read from the controls,
// the carry-forward core called once, and what it did shown as the way in asks for.
#include "data/MessageCodes.h"
#include "data/Names.h"
#include "generation/AfterStep.h"
#include "generation/CarryForward.h"
#include "generation/VoucherNumbering.h"
#include "generation/WorkTable.h"
#include "plugin/FrmVOLda28.h"
#include "plugin/OutcomeTexts.h"

namespace volda28 {

void TfrmVOLda28::CreateWorkTable() {
  FWorkTableError = volda28::CreateWorkTable(DECoder());
  FWorkTableReady = FWorkTableError.empty();
}

CarryForwardRequest TfrmVOLda28::ReadRequest() const {
  CarryForwardRequest request;
  request.way = FParent.empty() ? Way::kAttended : Way::kUnattended;
  request.transferMonth = txtMonth->Text();
  // A date typed only in part is kept as typed, so that the check refuses and names it.
  request.voucherDate = edDate->Text().empty() ? edDate->EnteredText() : edDate->Text();
  request.voucherType = cboVoucherType->GetValue();
  request.voucherTypeName = cboVoucherType->Text();
  request.reverseBySign = chkType->Checked();
  return request;
}

namespace {

// A generation's stages in the batch frame's status bar and pgbMain.
class BusyForm : public CarryForwardProgress {
 public:
  explicit BusyForm(host::TfrmBatch& form) : form_(form) {}
  void Entered(Stage stage) override {
    form_.ShowBusy(stage == Stage::kReadingBalances ? "正在读取余额…" : "正在写入分录…");
  }
  void RowsWritten(int done, int total) override {
    // Repainting costs more than a row: a few steps are enough to show the way.
    if (done == total || done % kRowsPerStep == 0) form_.ShowBusyProgress(done, total);
  }

 private:
  static constexpr int kRowsPerStep = 50;
  host::TfrmBatch& form_;
};

}  // namespace

void TfrmVOLda28::DoMyBatch() {
  TfrmBatch::DoMyBatch();
  if (!FWorkTableReady) CreateWorkTable();
  const CarryForwardRequest request = ReadRequest();
  FLastOutcome = {};
  BusyForm busy(*this);
  FLastOutcome = CarryForward(request, DECoder(), FWorkTableError, &busy);
  if (!FLastOutcome.vouchers.empty()) {
    const PostedVoucher& last = FLastOutcome.vouchers.back();
    FVoucherType = last.type;
    FVoucherNo = last.number;
    FVoucherDate = last.date;
  }
  TellTheHost(FLastOutcome);
  ReportOutcome(FLastOutcome, request.way);
}

void TfrmVOLda28::TellTheHost(const CarryForwardOutcome& outcome) {
  host::RunReport report;
  report.period = outcome.transferMonth;
  report.leftBelowACent = LeftBelowACentTexts(outcome.leftBelowACent);
  if (outcome.kind == CarryForwardOutcome::Kind::kPosted) {
    report.kind = host::RunReport::Kind::kPosted;
    for (const PostedVoucher& voucher : outcome.vouchers)
      report.vouchers.push_back({voucher.type, voucher.typeName, voucher.number, voucher.date,
                                 voucher.debitTotal, voucher.creditTotal, voucher.lineCount});
  } else if (outcome.kind != CarryForwardOutcome::Kind::kNothingToCarry) {
    return;  // refused: the message that follows says why
  }
  DECoder().ReportRun(report);
}

void TfrmVOLda28::ReportOutcome(const CarryForwardOutcome& outcome, Way way) {
  // A calling module is shown none of the generation's messages.
  if (way == Way::kUnattended) return;
  // The work is done: the message is not shown under a wait cursor and a stage that is over.
  EndBusy();
  host::TurDECoder& decoder = DECoder();
  switch (outcome.kind) {
    case CarryForwardOutcome::Kind::kMonthNotSet:
      decoder.QORMsgDlg(data::kMsgNotSet, {data::kArgTransferMonth}, 0, "");
      break;
    case CarryForwardOutcome::Kind::kNothingToCarry:
      // Balances below a cent alone: the message names them instead.
      if (outcome.leftBelowACent.empty()) decoder.QORMsgDlg(data::kMsgNothingToTransfer, {}, 0, "");
      break;
    case CarryForwardOutcome::Kind::kPosted:
      decoder.QORMsgDlg(data::kMsgVoucherMade, VoucherMadeArgs(outcome.vouchers), 0, "");
      break;
    case CarryForwardOutcome::Kind::kProfitAccountMissing:
      decoder.QORMsgDlg(data::kMsgProfitAccountMissing,
                        {MissingProfitAccountsArg(outcome.missingProfitAccounts)}, 0, "");
      break;
  }
  if (!outcome.leftBelowACent.empty())
    decoder.QORMsgDlg(data::kMsgLeftBelowACent, {LeftBelowACentArg(outcome.leftBelowACent)}, 0, "");
}

void TfrmVOLda28::AfterMyBatch() {
  TfrmBatch::AfterMyBatch();
  RunAfterStep(DECoder(), FParent.empty() ? Way::kAttended : Way::kUnattended,
               FLastOutcome.vouchers);
}

std::string TfrmVOLda28::GetNewVoucherNo(const std::string& tableName,
                                         const std::string& numberColumn,
                                         const std::string& numberingMode,
                                         const std::string& prefix, const std::string& voucherDate,
                                         const std::string& voucherType) {
  return NextVoucherNumberOf(DECoder(), tableName, numberColumn, numberingMode, prefix, voucherDate,
                             voucherType);
}

}  // namespace volda28
