#pragma once
// The ledger's tables for SQL Server, in its own dialect (T-SQL), beside the SQLite schema:
// the same tables, columns and declared types, with SQL Server's keys and indexes.
#include <string>
#include <vector>

namespace data {

// The statements that create the ledger, one T-SQL statement each, in the order they run.
const std::vector<std::string>& SqlServerLedgerSchema();

// The statements that make the host's own tables HOSTPARAM, HOSTCONFIRM and HOSTCLOSE, for a
// ledger that lacks them.
extern const char* const kSqlServerParameterTable;
extern const char* const kSqlServerConfirmationTable;
extern const char* const kSqlServerCloseRecordTable;

// The tables that both schemas create, in the order they are made.
const std::vector<std::string>& LedgerTableNames();

}  // namespace data
