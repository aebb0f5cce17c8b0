#pragma once
// Undoing a voucher. An unposted voucher is deleted whole; a posted one stays and is corrected
// by a reversing voucher (冲销), which a later posting takes out of the balances again. A
// voucher is reversed once: the reversal records the original in the host's columns NDA903
// (type) and NDA904 (number) where the ledger has them; elsewhere its lines' summaries name it.
#include <optional>
#include <string>

#include "host/Export.h"
#include "host/Gateway.h"
#include "ledger/VoucherKey.h"

namespace ledger {

// Deletes an unposted voucher: its lines, its confirmation (where the ledger keeps them) and its
// header, in one transaction.
// Returns how many lines it had. A posted or missing voucher raises HostError, and so does one
// dated in a closed period (one whose date lies in no period may always be deleted).
VOLHOST_API int DeleteVoucher(host::Gateway& gateway, const VoucherKey& key);

// The summary of a reversing line: "冲销", the original voucher and the original summary.
// At most `maxBytes` bytes (the column's width), the original summary cut at a character.
VOLHOST_API std::string ReversingSummary(const VoucherKey& original, const std::string& summary,
                                         std::size_t maxBytes = 255);

struct Reversal {
  VoucherKey key;
  bool posted = false;
};

// The voucher that reverses `original`, posted or not; nothing when there is none. By the
// columns NDA903 and NDA904 where the ledger has them, else by a line whose summary begins with
// the mark "冲销 TYPE-NO" (ReversingSummary) on a voucher of the original's type.
VOLHOST_API std::optional<Reversal> FindReversal(host::Gateway& gateway,
                                                 const VoucherKey& original);

// Writes, in one transaction, a new unposted voucher of the original's type that reverses the
// posted voucher `original`: its lines with the amounts and quantities negated, each summary
// naming the original, and the original in NDA903/NDA904 where the ledger has them. It is
// dated `date` (empty: the original's date), made by `maker` and numbered in its type's series.
// Returns its key. An unposted or missing original, one reversed already, and a date that is
// no calendar date, lies in no period or in a closed one raise HostError.
VOLHOST_API VoucherKey ReverseVoucher(host::Gateway& gateway, const VoucherKey& original,
                                      const std::string& date, const std::string& maker);

}  // namespace ledger
