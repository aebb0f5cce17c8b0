#include "sql/SqliteOpen.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/Errors.h"
#include "sql/SqliteErrors.h"
#include "sql/SqliteMemory.h"

namespace sqldb {

namespace {

bool Exists(const std::string& file) {
  std::error_code ignored;
  return std::filesystem::exists(file, ignored);
}

// Empty when this process may write `file`, else the system's reason.
std::string AccessProblem(const std::string& file) {
  if (access(file.c_str(), W_OK) == 0) return {};
  return std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
  const auto folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

[[noreturn]] void CannotOpen(sqlite3* db, int rc, const std::string& path) {
  std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close_v2(db);
  if ((rc & 0xff) == SQLITE_NOTADB)
    throw host::DbError(
        path + " is not a ledger: it is no SQLite database (SQLite: " + message + ")", "08001");
  throw host::DbError("Cannot open the ledger database " + path + ": " + message, "08001");
}

sqlite3* Open(const std::string& name, int flags, const SqliteOptions& options,
              const std::string& path) {
  // A connection belongs to one thread at a time: SQLite need not lock it for every call, nor
  // count every allocation under a lock of its own (a setting for the whole process, taken
  // before SQLite starts; refused, and harmless, once it has).
  static const bool noAllocationCount = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)noAllocationCount;
  static const bool ownMemory = UseSqliteMemory();
  (void)ownMemory;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX,
                                 options.vfs.empty() ? nullptr : options.vfs.c_str());
  if (rc != SQLITE_OK) CannotOpen(db, rc, path);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, options.busyTimeoutMs);
  return db;
}

// The first read, so that a file that is no ledger or cannot be read fails here.
int Probe(sqlite3* db) {
  return sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
}

// A WAL ledger needs its -shm index to be read; in a folder that this process may not write,
// SQLite can make none. With no -wal file beside it no connection has the ledger open, and
// everything committed is in the file itself: it is then read as an immutable file.
sqlite3* OpenForReading(const std::string& path, const SqliteOptions& options) {
  sqlite3* db = Open(path, SQLITE_OPEN_READONLY, options, path);
  const int rc = Probe(db);
  if (rc == SQLITE_OK) return db;
  const int primary = rc & 0xff;
  const bool cannotIndex = primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN;
  if (!cannotIndex || Exists(path + "-wal")) CannotOpen(db, rc, path);
  sqlite3_close_v2(db);
  db = Open(SqliteFileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, options,
            path);
  if (const int again = Probe(db); again != SQLITE_OK) CannotOpen(db, again, path);
  return db;
}

void Exec(sqlite3* db, const char* sql) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) RaiseSqliteError(db, rc, sql);
}

sqlite3* OpenForWriting(const std::string& path, const SqliteOptions& options) {
  const bool inMemory = path == ":memory:";
  if (!inMemory) {
    const std::string why = WhyNotWritable(path);
    if (!why.empty())
      throw host::DbError("The ledger " + path + " cannot be written: " + why, "42501");
  }
  sqlite3* db =
      Open(path, SQLITE_OPEN_READWRITE | (options.create ? SQLITE_OPEN_CREATE : 0), options, path);
  if (const int rc = Probe(db); rc != SQLITE_OK) CannotOpen(db, rc, path);
  try {
    // The ledger keeps its journal mode: the rollback journal of a file made by another tool
    // makes a transaction all or nothing as WAL does (volhost's own ledgers are made WAL).
    // The file system may refuse what the permission bits allow (a read-only mount).
    if (sqlite3_db_readonly(db, "main") == 1)
      throw host::DbError("The ledger " + path + " cannot be written: SQLite opened it read-only",
                          "42501");
    // FULL makes a committed voucher survive a power failure too, at one sync per transaction.
    Exec(db, "PRAGMA synchronous=FULL");
    // The temporary database holds working tables only and goes with the connection: what is
    // deleted from it need not be overwritten with zeros, as the system's SQLite does by default.
    Exec(db, "PRAGMA temp.secure_delete=OFF");
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  return db;
}

}  // namespace

std::string WhyNotWritable(const std::string& path) {
  if (Exists(path)) {
    if (auto problem = AccessProblem(path); !problem.empty()) return "the file: " + problem;
  }
  // The rollback journal, or the -wal and -shm files of WAL, are made beside the file; a WAL
  // ledger whose two files exist and may be written needs nothing more of its folder.
  const bool walReady = Exists(path + "-wal") && Exists(path + "-shm") &&
                        AccessProblem(path + "-wal").empty() &&
                        AccessProblem(path + "-shm").empty();
  if (walReady) return {};
  const std::string folder = FolderOf(path);
  if (auto problem = AccessProblem(folder); !problem.empty())
    return "its folder " + folder + ": " + problem;
  return {};
}

std::string SqliteFileUri(const std::string& path) {
  const std::string absolute = std::filesystem::absolute(path).string();
  std::string uri = "file:";
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : absolute) {
    const bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

sqlite3* OpenSqliteFile(const std::string& path, const SqliteOptions& options) {
  const bool inMemory = path == ":memory:";
  if (!options.create && !inMemory && !Exists(path))
    throw host::DbError("Ledger database not found: " + path, "08001");
  std::error_code error;
  if (!inMemory && std::filesystem::is_directory(path, error))
    throw host::DbError(path + " is a folder, not a ledger file", "08001");
  return options.readOnly ? OpenForReading(path, options) : OpenForWriting(path, options);
}

}  // namespace sqldb
