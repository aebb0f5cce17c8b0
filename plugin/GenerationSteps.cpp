// The batch frame's steps of a generation, as adapters: the request read from the controls,
// the carry-forward core called once, and what it did shown as the way in asks for.
#include "data/MessageCodes.h"
#include "data/Names.h"
#include "generation/AfterStep.h"
#include "generation/CarryForward.h"
#include "generation/VoucherNumbering.h"
#include "generation/WorkTable.h"
#include "host/Errors.h"
#include "plugin/FrmVOLda28.h"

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

void TfrmVOLda28::DoMyBatch() {
  TfrmBatch::DoMyBatch();
  if (!FWorkTableReady) CreateWorkTable();
  const CarryForwardRequest request = ReadRequest();
  FLastOutcome = {};
  FLastOutcome = CarryForward(request, DECoder(), FWorkTableError);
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
  host::TurDECoder& decoder = DECoder();
  switch (outcome.kind) {
    case CarryForwardOutcome::Kind::kMonthNotSet:
      decoder.QORMsgDlg(data::kMsgNotSet, {data::kArgTransferMonth}, 0, "");
      break;
    case CarryForwardOutcome::Kind::kNothingToCarry:
      decoder.QORMsgDlg(data::kMsgNothingToTransfer, {}, 0, "");
      break;
    case CarryForwardOutcome::Kind::kTooManyRows:
      // Each balance row takes two working lines, numbered in three digits.
      decoder.QORMsgDlg(
          data::kMsgTooManyBalanceRows,
          {std::to_string(outcome.balanceRows), std::to_string(data::kMaxBalanceRows)}, 0, "");
      host::Abort();
    case CarryForwardOutcome::Kind::kPosted:
      for (const PostedVoucher& voucher : outcome.vouchers)
        decoder.QORMsgDlg(data::kMsgVoucherMade, {voucher.typeName + "-" + voucher.number}, 0, "");
      break;
  }
}

void TfrmVOLda28::AfterMyBatch() {
  TfrmBatch::AfterMyBatch();
  for (const PostedVoucher& voucher : FLastOutcome.vouchers)
    RunAfterStep(DECoder(), FParent.empty() ? Way::kAttended : Way::kUnattended, voucher);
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
