/*
 * Probes for the host's own tables and creates those that a ledger lacks. The probe selects no
 * rows from the table and reads a database error as its absence, apart from errors that say
 * nothing about the table. Creation picks a ready statement by dialect and table, and runs in the
 * caller's transaction or in one of its own.
 */
#include "ledger/HostTables.h"

#include <optional>
#include <string>

#include "data/SchemaPostgres.h"
#include "data/SchemaSqlServer.h"
#include "data/SchemaSqlite.h"
#include "host/Errors.h"
#include "host/Transaction.h"

namespace ledger {

namespace {

// The switches have no default: a dialect or table without a case falls through to the throw at
// the end, so a null statement is never returned.
const char* CreateStatement(host::Dialect dialect, HostTable table) {
  switch (dialect) {
    case host::Dialect::SqlServer:
      switch (table) {
        case HostTable::Parameters:
          return data::kSqlServerParameterTable;
        case HostTable::Confirmations:
          return data::kSqlServerConfirmationTable;
        case HostTable::ClosingRecords:
          return data::kSqlServerCloseRecordTable;
      }
      break;
    case host::Dialect::Postgres:
      switch (table) {
        case HostTable::Parameters:
          return data::kPostgresParameterTable;
        case HostTable::Confirmations:
          return data::kPostgresConfirmationTable;
        case HostTable::ClosingRecords:
          return data::kPostgresCloseRecordTable;
      }
      break;
    case host::Dialect::Sqlite:
      switch (table) {
        case HostTable::Parameters:
          return data::kSqliteParameterTable;
        case HostTable::Confirmations:
          return data::kSqliteConfirmationTable;
        case HostTable::ClosingRecords:
          return data::kSqliteCloseRecordTable;
      }
      break;
  }
  throw host::HostError("No statement makes the host's table " + std::string(HostTableName(table)) +
                        " in this database");
}

}  // namespace

const char* HostTableName(HostTable table) {
  switch (table) {
    case HostTable::Parameters:
      return "HOSTPARAM";
    case HostTable::Confirmations:
      return "HOSTCONFIRM";
    case HostTable::ClosingRecords:
      return "HOSTCLOSE";
  }
  return "";
}

bool HasHostTable(host::Gateway& gateway, HostTable table) {
  try {
    // The names are the host's own, never a user's text.
    host::Attempt(gateway, [&] {
      gateway.query(std::string("select * from ") + HostTableName(table) + " where 1 = 0");
    });
    return true;
  } catch (const host::BusyError&) {
    throw;
  } catch (const host::DbError& error) {
    // SQLSTATE class 08 is a connection failure and 57014 a cancelled statement. Taking either for
    // a missing table would lead AddHostTableIfMissing to create one that may exist.
    if (error.state().rfind("08", 0) == 0 || error.state() == "57014") throw;
    return false;
  }
}

void AddHostTable(host::Gateway& gateway, HostTable table) {
  gateway.execute(CreateStatement(gateway.dialect(), table));
}

void AddHostTableIfMissing(host::Gateway& gateway, HostTable table) {
  if (HasHostTable(gateway, table)) return;
  // Stays empty when the caller has a transaction open; the new table then stands or falls with
  // the caller's commit.
  std::optional<host::Transaction> transaction;
  if (!gateway.inTransaction()) transaction.emplace(gateway);
  AddHostTable(gateway, table);
  if (transaction) transaction->Commit();
}

}  // namespace ledger
