#pragma once
// Confirming vouchers afterwards: the record that the carry-forward's after-step stores through
// DoConfirm (HOSTCONFIRM), for the vouchers a run could not confirm, as when it ended with
// exit status 3. A voucher that has a record keeps it as it is.
#include <optional>
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/Gateway.h"
#include "ledger/Periods.h"
#include "ledger/VoucherKey.h"
#include "runtime/Confirmation.h"

namespace ledger {

struct ConfirmedVoucher {
  VoucherKey key;
  // The record the voucher had already, which was left as it is; nothing when it was stored now.
  std::optional<runtime::ConfirmationRecord> earlier;
};

// The carry-forward's vouchers dated in `period` (of any type, with a line whose summary is the
// carry-forward's, "期间损益结转"), by date, type and number.
VOLHOST_API std::vector<VoucherKey> CarryForwardVouchers(host::Gateway& gateway,
                                                         const Period& period);

// Confirms each voucher that has no confirmation, as the after-step does: its date, `user`, the
// module volda04 and an empty text, stamped `confirmedAt`; all in one transaction. A missing
// voucher raises HostError and nothing is stored.
VOLHOST_API std::vector<ConfirmedVoucher> ConfirmVouchers(host::Gateway& gateway,
                                                          const std::vector<VoucherKey>& keys,
                                                          const std::string& user,
                                                          const std::string& confirmedAt);

}  // namespace ledger
