#pragma once
// The host's confirmation records of vouchers (table HOSTCONFIRM).
#include <optional>
#include <string>

#include "host/Export.h"
#include "host/Gateway.h"
#include "host/Values.h"

namespace runtime {

// Stores the confirmation of the voucher named by `keys` (type, number) with `values`
// (voucher date, user, module, text), stamped with `confirmedAt`; a voucher confirmed again
// keeps only its latest record. Raises HostError unless there are two keys and four values.
VOLHOST_API void StoreConfirmation(host::Gateway& gateway, const host::TextList& values,
                                   const host::TextList& keys, const std::string& confirmedAt);

struct ConfirmationRecord {
  std::string date, user, module, text;  // CNF003 to CNF006, as StoreConfirmation was given them
  std::string confirmedAt;               // CNF007
};

// The confirmation of the voucher named by `keys`; nothing when it has none.
VOLHOST_API std::optional<ConfirmationRecord> ReadConfirmation(host::Gateway& gateway,
                                                               const host::TextList& keys);

// Whether the ledger has the table of confirmations: one made by another tool may not. Asked
// before a transaction begins: a failed probe would end a PostgreSQL transaction.
VOLHOST_API bool HasConfirmations(host::Gateway& gateway);

// Removes the confirmation of the voucher named by `keys`, if any.
VOLHOST_API void RemoveConfirmation(host::Gateway& gateway, const host::TextList& keys);

// The local time as the confirmation records keep it, "YYYY-MM-DD hh:mm:ss.zzz".
VOLHOST_API std::string ConfirmationTimestamp();

}  // namespace runtime
