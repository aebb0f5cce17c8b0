/*
 * Rebuilds a SQLite ledger in a new file by running its stored schema and copying its rows value
 * by value. The order matters: the encoding is set before any table exists, rows go in before the
 * indexes are made, and WAL is switched on after the commit. Db turns SQLite's error codes into
 * exceptions for both public functions.
 */
#include "support/LedgerCopy.h"

#include <sqlite3.h>

#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

// Owns one connection and closes it. Statements from Prepare belong to the caller, who must
// finalize them before the connection closes.
class Db {
 public:
  Db(const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) Fail(path);
  }
  ~Db() { sqlite3_close(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  sqlite3* get() const { return db_; }
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(what + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open"));
  }
  void Exec(const std::string& sql) const {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
  }
  sqlite3_stmt* Prepare(const std::string& sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) Fail(sql);
    return stmt;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A NULL column gives a null pointer, read here as empty text. The result is copied because
// SQLite's buffer does not outlive the next step.
std::string Text(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? text : "";
}

// Doubles embedded quotes, so a"b becomes "a""b" and stays one identifier.
std::string Quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

void CopyLedgerInEncoding(const std::string& from, const std::string& to,
                          const std::string& encoding) {
  const Db source(from, SQLITE_OPEN_READONLY);
  const Db copy(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // Before the first table: an encoding is the file's from then on.
  copy.Exec("PRAGMA encoding = '" + encoding + "'");
  std::vector<std::string> tables, indexes;
  // Indexes that SQLite makes itself for unique constraints have no sql and come back with their
  // table. The escape makes the underscore literal, since a bare one matches any character.
  sqlite3_stmt* schema = source.Prepare(
      "select type, name, sql from sqlite_master where sql is not null and name not like "
      "'sqlite\\_%' escape '\\' order by rowid");
  // Each entry is the name, a line break and the SQL. Splitting at the first break keeps the later
  // ones inside the SQL.
  while (sqlite3_step(schema) == SQLITE_ROW)
    (Text(schema, 0) == "table" ? tables : indexes)
        .push_back(Text(schema, 1) + "\n" + Text(schema, 2));
  sqlite3_finalize(schema);
  copy.Exec("BEGIN");
  for (const std::string& table : tables) {
    const std::string name = table.substr(0, table.find('\n'));
    copy.Exec(table.substr(table.find('\n') + 1));
    sqlite3_stmt* rows = source.Prepare("select * from " + Quoted(name));
    const int columns = sqlite3_column_count(rows);
    std::string values;
    for (int c = 0; c < columns; ++c) values += c ? ", ?" : "?";
    sqlite3_stmt* insert = copy.Prepare("insert into " + Quoted(name) + " values (" + values + ")");
    while (sqlite3_step(rows) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c)
        sqlite3_bind_value(insert, c + 1, sqlite3_column_value(rows, c));
      if (sqlite3_step(insert) != SQLITE_DONE) copy.Fail("copying " + name);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(rows);
  }
  for (const std::string& index : indexes) copy.Exec(index.substr(index.find('\n') + 1));
  copy.Exec("COMMIT");
  // SQLite cannot change to WAL inside a transaction, so this follows the commit.
  copy.Exec("PRAGMA journal_mode = WAL");
}

std::string LedgerEncoding(const std::string& path) {
  const Db db(path, SQLITE_OPEN_READONLY);
  sqlite3_stmt* stmt = db.Prepare("PRAGMA encoding");
  const std::string encoding = sqlite3_step(stmt) == SQLITE_ROW ? Text(stmt, 0) : "";
  sqlite3_finalize(stmt);
  return encoding;
}

}  // namespace testsupport
