#include "generation/AfterStep.h"

#include <optional>

#include "data/Names.h"
#include "host/Connection.h"
#include "host/Helpers.h"
#include "host/Transaction.h"

namespace volda28 {

void RunAfterStep(host::TurDECoder& decoder, Way way, const std::vector<PostedVoucher>& vouchers) {
  // The vouchers of one generation share their type and date; without them (a date that the
  // calling module left empty) none is confirmed or shown.
  if (vouchers.empty()) return;
  const PostedVoucher& first = vouchers.front();
  if (first.type.empty() || first.number.empty() || first.date.empty()) return;
  const bool unattended = way == Way::kUnattended;
  // Asked once for the whole generation; CFA020 is read only when CFA008 is set.
  const bool confirm =
      unattended || (host::IsFlagSet(decoder.GetInfo(data::kNodeLedger, data::kConfirmAtOnce)) &&
                     host::IsFlagSet(decoder.GetInfo(data::kNodeLedger, data::kConfirmAtOnce2)));
  if (confirm) {
    // The confirmations of several vouchers are stored together: all or none, and one commit
    // (one sync of the ledger) instead of one a voucher.
    std::optional<host::Transaction> together;
    if (vouchers.size() > 1) together.emplace(decoder.Connection().gateway());
    for (const PostedVoucher& voucher : vouchers) {
      decoder.DoConfirm(
          true,
          {voucher.date, decoder.GetInfo(data::kNodeUser, data::kUserId), data::kConfirmModule, ""},
          {voucher.type, voucher.number});
    }
    if (together) together->Commit();
  }
  if (!unattended) return;
  // VOLDA09 shows one voucher whole; several, it lists (a row each, opened from the list):
  // a month-end job's log then reads a line a voucher, not every line of every voucher.
  host::TextList shown{first.type};
  for (const PostedVoucher& voucher : vouchers) shown.push_back(voucher.number);
  decoder.OpenPartner(data::kShowVoucherModule, shown);
}

}  // namespace volda28
