// After a generation: the voucher is confirmed at once when the ledger asks for it (always in
// an unattended run), and a calling module gets VOLDA09 opened on it.
#include "data/Names.h"
#include "host/Helpers.h"
#include "plugin/FrmVOLda28.h"

namespace volda28 {

void TfrmVOLda28::AfterMyBatch() {
  TfrmBatch::AfterMyBatch();
  if (FVoucherType.empty() || FVoucherNo.empty() || FVoucherDate.empty()) return;

  host::TurDECoder& decoder = DECoder();
  const bool unattended = !FParent.empty();
  // CFA020 is read only when CFA008 is set.
  const bool confirm =
      unattended || (host::IsFlagSet(decoder.GetInfo(data::kNodeLedger, data::kConfirmAtOnce)) &&
                     host::IsFlagSet(decoder.GetInfo(data::kNodeLedger, data::kConfirmAtOnce2)));
  if (confirm) {
    decoder.DoConfirm(
        true,
        {FVoucherDate, decoder.GetInfo(data::kNodeUser, data::kUserId), data::kConfirmModule, ""},
        {FVoucherType, FVoucherNo});
  }
  if (unattended) decoder.OpenPartner(data::kShowVoucherModule, {FVoucherType, FVoucherNo});
}

}  // namespace volda28
