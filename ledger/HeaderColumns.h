#pragma once
// The host's own columns of the voucher headers (KJSNDA): volhost's ledgers have them, a ledger
// made by another tool may not, and the commands then do without them.
#include <initializer_list>

#include "host/Export.h"
#include "host/Gateway.h"

namespace ledger {

// Whether KJSNDA has every column named, in whatever case the driver names them.
VOLHOST_API bool HasHeaderColumns(host::Gateway& gateway, std::initializer_list<const char*> names);

}  // namespace ledger
