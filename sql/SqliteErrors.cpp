/*
 * Turns a failed SQLite call into a thrown exception that carries SQLite's message and a shortened
 * statement. RaiseSqliteError picks the exception class from the code and asks SqlStateOf for a
 * state only when it throws the general DbError.
 */
#include "sql/SqliteErrors.h"

#include <sqlite3.h>

#include "host/Errors.h"

namespace sqldb {

std::string StatementExcerpt(const std::string& statement) {
  std::string out;
  for (char c : statement) {
    bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    // Drops leading blanks and all but the first of a run, inside quoted literals too.
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.size() > 200) {
    // A three-byte character at bytes 199 to 201 moves the cut back to 199.
    std::size_t cut = 200;
    // Do not cut a UTF-8 character in two.
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out = out.substr(0, cut) + "...";
  }
  return out;
}

std::string SqlStateOf(int code, const std::string& message) {
  // The low byte is the primary code: 2067 (SQLITE_CONSTRAINT_UNIQUE) gives 19, SQLITE_CONSTRAINT.
  switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
      return "23000";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "HYT00";
    case SQLITE_MISMATCH:
      return "22018";
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
      return "22003";
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
      return "08001";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "42501";
    // This code covers many failures, so SQLite's English wording decides.
    case SQLITE_ERROR:
      if (message.find("no such table") != std::string::npos) return "42S02";
      if (message.find("no such column") != std::string::npos) return "42S22";
      if (message.find("already exists") != std::string::npos) return "42S01";
      if (message.find("syntax error") != std::string::npos) return "42000";
      return "HY000";
    default:
      return "HY000";
  }
}

void RaiseSqliteError(sqlite3* db, int code, const std::string& statement) {
  // Read before further calls on the connection can replace it.
  std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  std::string detail = message + " (in: " + StatementExcerpt(statement) + ")";
  int primary = code & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw host::BusyError(detail);
  // Compares the extended code; a plain SQLITE_CONSTRAINT becomes a DbError with 23000.
  if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)
    throw host::DuplicateKeyError(detail);
  throw host::DbError(
      message + " [" + sqlite3_errstr(code) + "] in statement: " + StatementExcerpt(statement),
      SqlStateOf(code, message));
}

}  // namespace sqldb
