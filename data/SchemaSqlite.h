#pragma once
// The ledger's tables for SQLite, as one script. Declared types are SQL Server's
// ("varchar(10)", "NUMERIC(14,4)") so that the gateway's write checks read them.
namespace data {

extern const char* const kSqliteLedgerSchema;

// The statement of the schema that makes the table HOSTCLOSE, for a ledger that lacks it.
extern const char* const kSqliteCloseRecordTable;

}  // namespace data
