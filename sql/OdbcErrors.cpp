#include "sql/OdbcErrors.h"

#include <sql.h>
#include <sqlext.h>

#include "host/Errors.h"
#include "sql/OdbcConnectionString.h"

namespace sqldb {

namespace {

// SQL Server's error numbers that the gateway tells apart.
constexpr long kSqlServerDuplicateKey = 2627;    // PRIMARY KEY or UNIQUE constraint
constexpr long kSqlServerDuplicateIndex = 2601;  // unique index
constexpr long kSqlServerDeadlock = 1205;
constexpr long kSqlServerLockTimeout = 1222;
// SQLite's result codes, which its ODBC driver gives as the native error.
constexpr long kSqliteBusy = 5;
constexpr long kSqliteLocked = 6;
constexpr long kSqliteConstraint = 19;
// PostgreSQL's own SQLSTATEs, which its driver passes on.
constexpr const char* kPostgresUniqueViolation = "23505";
constexpr const char* kPostgresDeadlock = "40P01";
constexpr const char* kPostgresLockNotAvailable = "55P03";
constexpr const char* kPostgresQueryCanceled = "57014";  // statement_timeout, or a cancel

enum class Kind { Other, DuplicateKey, Busy, Truncation, Overflow };

Kind KindOf(const OdbcDiagnostic& d, OdbcProduct product) {
  if (product == OdbcProduct::SqlServer) {
    if (d.native == kSqlServerDuplicateKey || d.native == kSqlServerDuplicateIndex)
      return Kind::DuplicateKey;
    if (d.native == kSqlServerDeadlock || d.native == kSqlServerLockTimeout) return Kind::Busy;
  }
  if (product == OdbcProduct::Sqlite) {
    if (d.native == kSqliteBusy || d.native == kSqliteLocked) return Kind::Busy;
    if (d.native == kSqliteConstraint &&
        (d.message.find("UNIQUE constraint") != std::string::npos ||
         d.message.find("PRIMARY KEY") != std::string::npos))
      return Kind::DuplicateKey;
  }
  if (product == OdbcProduct::Postgres) {
    if (d.state == kPostgresUniqueViolation) return Kind::DuplicateKey;
    if (d.state == kPostgresDeadlock || d.state == kPostgresLockNotAvailable) return Kind::Busy;
  }
  // 40001: chosen as a deadlock victim; HYT00/HYT01: a timeout ran out.
  if (d.state == "40001" || d.state == "HYT00" || d.state == "HYT01") return Kind::Busy;
  if (d.state == "22001") return Kind::Truncation;
  if (d.state == "22003") return Kind::Overflow;
  return Kind::Other;
}

std::string WithoutSecret(std::string text, const std::string& secret) {
  if (secret.empty()) return text;
  for (std::size_t at; (at = text.find(secret)) != std::string::npos;)
    text.replace(at, secret.size(), "***");
  return text;
}

}  // namespace

std::vector<OdbcDiagnostic> ReadOdbcDiagnostics(short handleType, void* handle) {
  std::vector<OdbcDiagnostic> out;
  if (handle == nullptr) return out;
  for (SQLSMALLINT record = 1; record <= 20; ++record) {
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    std::string message(1024, '\0');
    SQLRETURN rc = SQLGetDiagRec(handleType, handle, record, state, &native,
                                 reinterpret_cast<SQLCHAR*>(message.data()),
                                 static_cast<SQLSMALLINT>(message.size()), &length);
    if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc)) break;
    message.resize(std::min<std::size_t>(static_cast<std::size_t>(length), message.size() - 1));
    out.push_back({reinterpret_cast<const char*>(state), static_cast<long>(native), message});
  }
  return out;
}

bool IsConnectionLost(const std::vector<OdbcDiagnostic>& diagnostics) {
  for (const auto& d : diagnostics) {
    if (d.state.rfind("08", 0) == 0) return true;
    // PostgreSQL's server ending the connection: terminated, shut down, crashed, starting.
    if (d.state == "57P01" || d.state == "57P02" || d.state == "57P03") return true;
  }
  return false;
}

void RaiseOdbcError(const std::vector<OdbcDiagnostic>& diagnostics, OdbcProduct product,
                    const std::string& context, const std::string& secret) {
  // The records in order, each with its codes; drivers often add "The statement has been
  // terminated." after the record that matters.
  std::string text;
  std::string state;
  Kind kind = Kind::Other;
  for (const auto& d : diagnostics) {
    if (!text.empty()) text += "; ";
    // A driver may echo the connection string in its message.
    text += WithoutSecret(MaskPasswords(d.message), secret) + " [SQLSTATE " + d.state +
            ", native error " + std::to_string(d.native) + "]";
    // A warning (class 01) may come first, as the driver manager's "Can't open lib".
    if (state.empty() || state.rfind("01", 0) == 0) state = d.state;
    if (kind == Kind::Other) kind = KindOf(d, product);
  }
  if (text.empty()) text = "the driver gave no diagnostics";
  if (state.empty()) state = "HY000";
  const std::string detail = text + " " + WithoutSecret(context, secret);
  switch (kind) {
    case Kind::DuplicateKey:
      throw host::DuplicateKeyError(detail);
    case Kind::Busy:
      throw host::BusyError(detail);
    case Kind::Truncation:
      throw host::TruncationError(detail);
    case Kind::Overflow:
      throw host::NumericOverflowError(detail);
    case Kind::Other:
      break;
  }
  if (IsConnectionLost(diagnostics))
    throw host::DbError("The connection to the database failed or was lost: " + detail, state);
  if (product == OdbcProduct::Postgres && state == kPostgresQueryCanceled)
    throw host::DbError(
        "The server cancelled a statement that ran longer than it allows (statement_timeout) "
        "or was cancelled: " +
            detail,
        state);
  throw host::DbError(detail, state);
}

}  // namespace sqldb
