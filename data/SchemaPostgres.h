#pragma once
// The ledger's tables for PostgreSQL, in its own dialect, beside the SQLite and SQL Server
// schemas: the same tables, columns and declared types, with PostgreSQL's keys and the indexes
// that its forms of the statements rely on.
#include <string>
#include <vector>

namespace data {

// The statements that create the ledger, one each, in the order they run.
const std::vector<std::string>& PostgresLedgerSchema();

// The statements that make the host's own tables HOSTPARAM, HOSTCONFIRM and HOSTCLOSE, for a
// ledger that lacks them.
extern const char* const kPostgresParameterTable;
extern const char* const kPostgresConfirmationTable;
extern const char* const kPostgresCloseRecordTable;

}  // namespace data
