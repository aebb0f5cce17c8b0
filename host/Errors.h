#pragma once
// Exceptions of the host framework. Every error is an exception with a clear message.
#include <stdexcept>
#include <string>

#include "host/Export.h"

namespace host {

// Any failure that the host reports.
class VOLHOST_API HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A request that is refused before anything is written: it would post a wrong voucher, or
// the ledger is not in a state to take one. Nothing is wrong with the host itself.
class VOLHOST_API RefusedError : public HostError {
 public:
  using HostError::HostError;
};

// A database failure. `state` is a SQLSTATE-like code when the backend gives one.
class VOLHOST_API DbError : public HostError {
 public:
  DbError(const std::string& message, std::string state = {})
      : HostError(message), state_(std::move(state)) {}
  const std::string& state() const { return state_; }

 private:
  std::string state_;
};

// Text too long for a varchar(n) column, as SQL Server raises it.
class VOLHOST_API TruncationError : public DbError {
 public:
  explicit TruncationError(const std::string& detail)
      : DbError("String or binary data would be truncated: " + detail, "22001") {}
};

// A value too large for a NUMERIC(p,s) column, as SQL Server raises it.
class VOLHOST_API NumericOverflowError : public DbError {
 public:
  explicit NumericOverflowError(const std::string& detail)
      : DbError("Arithmetic overflow error converting numeric to data type numeric: " + detail,
                "22003") {}
};

// The database stayed busy (locked by another writer) beyond the wait allowed.
class VOLHOST_API BusyError : public DbError {
 public:
  explicit BusyError(const std::string& detail)
      : DbError("The database is busy: " + detail, "HYT00") {}
};

// A duplicate key, as when two workstations arrive at one voucher number.
class VOLHOST_API DuplicateKeyError : public DbError {
 public:
  explicit DuplicateKeyError(const std::string& detail)
      : DbError("Violation of PRIMARY KEY constraint: " + detail, "23000") {}
};

// The connection was lost while the database committed, and whether it committed is not known
// (SQLSTATE 08007, the standard's "connection failure during transaction"): what the
// transaction wrote may be in the database or not. Look before doing it again.
class VOLHOST_API CommitOutcomeUnknownError : public DbError {
 public:
  explicit CommitOutcomeUnknownError(const std::string& detail)
      : DbError(
            "The connection to the database was lost during the commit, and whether it "
            "committed is not known: " +
                detail,
            "08007") {}
};

// A statement that the SQL compatibility layer does not translate.
class VOLHOST_API UnsupportedSqlError : public DbError {
 public:
  explicit UnsupportedSqlError(const std::string& detail)
      : DbError("Unsupported SQL: " + detail, "42000") {}
};

// The platform's silent abort: ends an action without a message.
class VOLHOST_API EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// Raises the silent abort.
[[noreturn]] inline void Abort() { throw EAbort(); }

}  // namespace host
