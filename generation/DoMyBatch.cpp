// One generation: the working table, the year-to-date balances of the carry-forward accounts
// and the voucher made of them, all in one transaction.
#include <optional>

#include "data/MessageCodes.h"
#include "data/Names.h"
#include "data/Statements.h"
#include "generation/PeriodRange.h"
#include "generation/Posting.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "host/Transaction.h"
#include "plugin/FrmVOLda28.h"

namespace volda28 {

namespace {

host::SqlStatement BalanceQuery(const PeriodRange& range) {
  return host::GenStartEndSQL(data::kSelectBalances, data::kPeriodKeyExpression, range.first,
                              range.last) +
         data::kGroupBalances + data::kHavingBalances;
}

}  // namespace

void TfrmVOLda28::CreateWorkTable() {
  try {
    DECoder().ExecuteSQL(data::kDropWorkTableIfExists);
    DECoder().ExecuteSQL(data::kCreateWorkTable);
    FWorkTableReady = true;
  } catch (const std::exception&) {
    // Without the table the first working-line insert fails and ends the generation.
    FWorkTableReady = false;
  }
}

void TfrmVOLda28::DoMyBatch() {
  TfrmBatch::DoMyBatch();
  if (!FWorkTableReady) CreateWorkTable();

  const bool attended = FParent.empty();
  const std::string transferMonth = txtMonth->Text();
  if (!ReadsByPosition(transferMonth))
    throw host::HostError("The transfer month '" + transferMonth +
                          "' is not a year, one separator character (CAA003) and a month; no "
                          "voucher was made");
  const PeriodRange range = PeriodRangeOf(transferMonth);
  if ((range.first.empty() || range.last.empty()) && attended) {
    DECoder().QORMsgDlg(data::kMsgNotSet, {data::kArgTransferMonth}, 0, "");
    return;
  }
  if (ADOCon == nullptr) throw host::HostError("The form has no database connection");

  // Either the whole voucher is written or nothing: the transaction also keeps two
  // workstations from numbering at the same time. Messages wait until it has ended, so that
  // no dialog holds the ledger locked.
  std::optional<PostedVoucher> posted;
  int balanceRows = 0;
  {
    host::Transaction transaction(ADOCon->gateway());
    host::TurADOQueryView* balances = DECoder().DoMyQuery(BalanceQuery(range));
    balanceRows = balances->RecordCount();
    if (balanceRows > 0 && balanceRows <= data::kMaxBalanceRows) {
      posted = PostVoucher(*this, *balances);
      transaction.Commit();
    }
  }

  if (balanceRows > data::kMaxBalanceRows) {
    // Each balance row takes two working lines, numbered in three digits.
    const host::TextList args = {std::to_string(balanceRows),
                                 std::to_string(data::kMaxBalanceRows)};
    if (!attended) {
      throw host::HostError(std::string(data::kMsgTooManyBalanceRows) + ": " + args[0] +
                            " balance rows, more than the " + args[1] +
                            " one voucher holds; no voucher was made");
    }
    DECoder().QORMsgDlg(data::kMsgTooManyBalanceRows, args, 0, "");
    host::Abort();
  }
  if (!posted) {
    if (attended) DECoder().QORMsgDlg(data::kMsgNothingToTransfer, {}, 0, "");
    return;
  }

  FVoucherType = posted->type;
  FVoucherNo = posted->number;
  FVoucherDate = posted->date;
  if (attended) {
    DECoder().QORMsgDlg(data::kMsgVoucherMade, {cboVoucherType->Text() + "-" + posted->number}, 0,
                        "");
  }
}

}  // namespace volda28
