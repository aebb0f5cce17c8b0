/*
 * Makes a new ledger in one pass: clear the path and its side files, open an empty database, run
 * the schema script, close the connection.
 */
#include "sql/SqliteLedger.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "data/SchemaSqlite.h"
#include "host/Errors.h"
#include "sql/SqliteErrors.h"

namespace sqldb {

namespace {

// A missing file is no error here, since remove then returns false and leaves the code clear.
void Remove(const std::string& file) {
  std::error_code error;
  std::filesystem::remove(file, error);
  if (error) throw host::DbError("Cannot delete " + file + ": " + error.message());
}

}  // namespace

void CreateSqliteLedger(const std::string& path, bool force) {
  if (std::filesystem::exists(path)) {
    if (!force) throw host::DbError("Ledger exists: " + path + " (use --force)");
    Remove(path);
  }
  // Left-over journals of an earlier file would be replayed into the new one.
  Remove(path + "-wal");
  Remove(path + "-shm");
  Remove(path + "-journal");

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite may hand back no handle when memory runs out, so the text then comes from the code
    // alone.
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    throw host::DbError("Cannot create the ledger " + path + ": " + message, "08001");
  }
  // The journal mode stands before BEGIN because SQLite cannot switch to WAL inside a transaction.
  std::string script =
      std::string("PRAGMA journal_mode=WAL; BEGIN; ") + data::kSqliteLedgerSchema + "; COMMIT;";
  rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    try {
      RaiseSqliteError(db, rc, "ledger schema");
    } catch (...) {
      // Closed only now, as the error text is read from the open connection.
      sqlite3_close_v2(db);
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
      throw;
    }
  }
  sqlite3_close_v2(db);
}

}  // namespace sqldb
