#pragma once
// The host's own tables beside the ledger's: the system parameters, the confirmations of
// vouchers and the records of closing. A ledger that another tool made may lack them; volhost
// makes each, in the database's dialect, when a command first writes to it.
#include "host/Export.h"
#include "host/Gateway.h"

namespace ledger {

enum class HostTable { Parameters, Confirmations, ClosingRecords };

// HOSTPARAM, HOSTCONFIRM, HOSTCLOSE.
VOLHOST_API const char* HostTableName(HostTable table);

// Whether the ledger has the table. Inside a transaction the probe runs under a savepoint, so
// that its failure does not end a PostgreSQL transaction; a lost connection or a busy database
// is raised, as it says nothing of the table.
VOLHOST_API bool HasHostTable(host::Gateway& gateway, HostTable table);

// Makes the table as the schema of the ledger's dialect has it.
VOLHOST_API void AddHostTable(host::Gateway& gateway, HostTable table);

// Makes the table when the ledger lacks it, in a transaction of its own unless the caller's is
// open.
VOLHOST_API void AddHostTableIfMissing(host::Gateway& gateway, HostTable table);

}  // namespace ledger
