#pragma once
// Creates the ledger's tables in a database reached through ODBC, in the product's own
// dialect: the T-SQL schema on SQL Server, the PostgreSQL schema on PostgreSQL, the SQLite
// schema on SQLite.
#include "host/Export.h"
#include "sql/OdbcGateway.h"

namespace sqldb {

// Creates every ledger table in one transaction: the caller's when one is open. A database that
// holds any of them already is refused with host::DbError "Ledger exists: ... (use --force)" unless
// `force`, which drops those tables first.
VOLHOST_API void CreateOdbcLedger(OdbcGateway& gateway, bool force);

}  // namespace sqldb
