/*
 * Wraps one SQLite connection, turning failed statements into std::runtime_error with SQLite's
 * message and the first 160 bytes of the SQL.
 */
#include "SqliteHandle.h"

#include <stdexcept>

namespace bench {

Sqlite::Sqlite(const std::string& path, int flags) {
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // A failed open may still leave a handle, and the destructor does not run after a throwing
    // constructor.
    sqlite3_close_v2(db_);
    throw std::runtime_error("cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 15000);
}

Sqlite::~Sqlite() { sqlite3_close_v2(db_); }

void Sqlite::Fail(const std::string& what) const {
  throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + what.substr(0, 160));
}

void Sqlite::Exec(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // Copied before sqlite3_free releases the text it comes from.
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw std::runtime_error(message + " in: " + sql.substr(0, 160));
  }
}

sqlite3_stmt* Sqlite::Prepare(const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) Fail(sql);
  return stmt;
}

void Sqlite::Step(sqlite3_stmt* stmt) {
  // A returned row counts as failure too; bindings survive the reset.
  if (sqlite3_step(stmt) != SQLITE_DONE) Fail(sqlite3_sql(stmt));
  sqlite3_reset(stmt);
}

}  // namespace bench
