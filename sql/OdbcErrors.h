#pragma once
// Driver diagnostics as the gateway's exceptions, with the SQLSTATE, the native error and the
// driver's message: a duplicate key -> host::DuplicateKeyError, a lock wait that ran out or a
// deadlock -> host::BusyError, a text too long -> host::TruncationError, a number too large
// -> host::NumericOverflowError, the rest -> host::DbError.
#include <string>
#include <vector>

#include "host/Export.h"

namespace sqldb {

struct OdbcDiagnostic {
  std::string state;  // SQLSTATE, five characters
  long native = 0;    // the product's own error number
  std::string message;
};

// Which product gave the diagnostics: native error numbers are the product's own.
enum class OdbcProduct { SqlServer, Sqlite, Postgres, Other };

// The diagnostic records of an ODBC handle (`handleType` is SQL_HANDLE_ENV/DBC/STMT).
std::vector<OdbcDiagnostic> ReadOdbcDiagnostics(short handleType, void* handle);

// Whether the records say that the connection is gone (SQLSTATE class 08, or PostgreSQL's
// 57P01 to 57P03: the server ended it).
VOLHOST_API bool IsConnectionLost(const std::vector<OdbcDiagnostic>& diagnostics);

// Raises the exception that the records stand for. `context` says what failed, e.g.
// "in statement: insert into ..." (shortened) or "connecting to DRIVER=...;PWD=***". Every
// occurrence of `secret` (when not empty) is cut out of the message.
[[noreturn]] VOLHOST_API void RaiseOdbcError(const std::vector<OdbcDiagnostic>& diagnostics,
                                             OdbcProduct product, const std::string& context,
                                             const std::string& secret = {});

}  // namespace sqldb
