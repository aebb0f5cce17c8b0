#pragma once
// Creates a new SQLite ledger file with the ledger's tables.
#include <string>

#include "host/Export.h"

namespace sqldb {

// Creates the file at `path` and its tables. An existing file is refused with host::DbError
// "Ledger exists: <path> (use --force)" unless `force`, which deletes it (with its -wal and
// -shm files) first.
VOLHOST_API void CreateSqliteLedger(const std::string& path, bool force);

}  // namespace sqldb
