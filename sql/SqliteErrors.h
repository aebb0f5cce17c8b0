#pragma once
// SQLite result codes as the gateway's exceptions: busy and locked -> host::BusyError, a
// duplicate primary or unique key -> host::DuplicateKeyError, the rest -> host::DbError with
// SQLite's message, the statement's beginning and an SQLSTATE-like code.
#include <string>

struct sqlite3;

namespace sqldb {

[[noreturn]] void RaiseSqliteError(sqlite3* db, int code, const std::string& statement);

// The statement as an error message shows it: its first 200 bytes, blanks folded.
std::string StatementExcerpt(const std::string& statement);

// The SQLSTATE-like code of an extended SQLite result code and its message.
std::string SqlStateOf(int code, const std::string& message);

}  // namespace sqldb
