#include "generation/AfterStep.h"

#include "data/Names.h"
#include "host/Helpers.h"

namespace volda28 {

void RunAfterStep(host::TurDECoder& decoder, Way way, const PostedVoucher& voucher) {
  if (voucher.type.empty() || voucher.number.empty() || voucher.date.empty()) return;
  const bool unattended = way == Way::kUnattended;
  // CFA020 is read only when CFA008 is set.
  const bool confirm =
      unattended || (host::IsFlagSet(decoder.GetInfo(data::kNodeLedger, data::kConfirmAtOnce)) &&
                     host::IsFlagSet(decoder.GetInfo(data::kNodeLedger, data::kConfirmAtOnce2)));
  if (confirm) {
    decoder.DoConfirm(
        true,
        {voucher.date, decoder.GetInfo(data::kNodeUser, data::kUserId), data::kConfirmModule, ""},
        {voucher.type, voucher.number});
  }
  if (unattended) decoder.OpenPartner(data::kShowVoucherModule, {voucher.type, voucher.number});
}

}  // namespace volda28
