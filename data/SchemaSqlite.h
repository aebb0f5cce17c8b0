#pragma once
// The ledger's tables for SQLite, as one script. Declared types are SQL Server's
// ("varchar(10)", "NUMERIC(14,4)") so that the gateway's write checks read them.
namespace data {

extern const char* const kSqliteLedgerSchema;

// The statements of the schema that make the host's own tables HOSTPARAM, HOSTCONFIRM and
// HOSTCLOSE, for a ledger that lacks them.
extern const char* const kSqliteParameterTable;
extern const char* const kSqliteConfirmationTable;
extern const char* const kSqliteCloseRecordTable;

}  // namespace data
