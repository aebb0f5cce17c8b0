#pragma once
// The database gateway: one connection, statements with positional parameters, forward cursors
// with typed fields, transactions. Backends (SQLite, ODBC) live in the runtime.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "host/Export.h"
#include "host/ParamRef.h"
#include "host/Values.h"

namespace host {

enum class FieldType { Text, Integer, Float };

// A result column: its name, its type and its data size (for a text column its declared
// length + 1, room for a terminator, as the host's data layer reports it; 0 when unknown).
struct FieldInfo {
  std::string name;
  FieldType type = FieldType::Text;
  int dataSize = 0;
};

// One value read from the database. monostate is NULL.
using DbValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// A forward-only cursor over a result. Values stay valid until the next call of next().
class VOLHOST_API Cursor {
 public:
  virtual ~Cursor() = default;
  virtual const std::vector<FieldInfo>& fields() const = 0;
  // Moves to the next row; false at the end.
  virtual bool next() = 0;
  virtual const DbValue& value(std::size_t column) const = 0;
  // Moves the values of the current row into `row`, one a field, for a reader that keeps
  // them (once a row): until the next call of next(), the cursor's values are unspecified.
  virtual void takeRow(std::vector<DbValue>& row) = 0;
};

// Which database product the connection talks to. The plug-in's statements are written for
// SQL Server; other products get them through the compatibility layer.
enum class Dialect { SqlServer, Sqlite, Postgres };

class VOLHOST_API Gateway {
 public:
  virtual ~Gateway() = default;
  virtual Dialect dialect() const = 0;

  // Runs a statement (an INSERT, UPDATE, DDL or batch) with values bound by position to its
  // ":NAME" placeholders. Raises DbError (or a subclass) on failure.
  virtual void execute(const std::string& sql, const ParamRow& params = {}) = 0;
  // The same with the values read where they are (a typed row's members) instead of copied
  // into a row first. A backend that cannot read them in place runs copies through execute().
  virtual void executeInPlace(const std::string& sql, ParamRefs params) {
    execute(sql, CopyValues(params));
  }

  // Runs a SELECT and returns a cursor positioned before the first row.
  virtual std::unique_ptr<Cursor> query(const std::string& sql, const ParamRow& params = {}) = 0;

  // A write transaction. begin() takes the writer's lock at once (SQLite: BEGIN IMMEDIATE),
  // waiting a bounded time for a busy database, then raising BusyError.
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual bool inTransaction() const = 0;

  // Savepoints inside the open transaction, for a transaction nested in another: rollbackTo()
  // undoes what was written since savepoint(name) and keeps the transaction open; release()
  // forgets the savepoint and keeps what was written. `name` is a plain identifier. A backend
  // without them raises DbError.
  virtual void savepoint(const std::string& name);
  virtual void rollbackTo(const std::string& name);
  virtual void release(const std::string& name);
  // Sends what the backend holds back to send together (writes that nothing reads before the
  // next read or the commit), so that their failure is raised
  // here and now. Nothing for a backend that sends each statement as it comes.
  virtual void sendPending() {}

  // Whether a failed statement would now end the whole transaction that the connection has
  // open (PostgreSQL), so that a statement that may fail on purpose must run inside a savepoint
  // (host::Attempt). False while no transaction is open.
  virtual bool failureEndsTransaction() const { return false; }

  // A second connection to the same database that only reads, for another thread to read with
  // while this one writes (host/ReadAhead.h). It reads what was last committed: nullptr once
  // this connection's transaction has written to the ledger (a temporary table of its own
  // aside), and when the backend offers none.
  virtual std::unique_ptr<Gateway> openReader() { return nullptr; }

  // What this connection reads of the ledger now, as a text that changes whenever that
  // changes: another connection committed, or this one wrote to the ledger. A mark taken
  // before a reader was opened that equals one taken inside a transaction later says that the
  // reader read what the transaction reads. Empty when the backend cannot tell.
  virtual std::string ledgerMark() { return {}; }

  // Stops the statement that another thread runs on this connection as soon as it can; the
  // statement then fails. For a reader whose rows nobody will take.
  virtual void interrupt() {}

  // The name by which this connection's statements read, and find again, the identity of a row
  // of `table` (a plain identifier), which stays the row's until the transaction ends: a write
  // "where NAME = :VALUE" changes that row and no other. Empty when the backend or the table
  // has none; the row is then found by its columns.
  virtual std::string rowIdColumn(const std::string& /*table*/) { return {}; }
};

// `name` when it is a plain identifier (a letter, then letters, digits and '_'), which a
// savepoint statement may carry as it stands; raises DbError otherwise.
VOLHOST_API const std::string& SavepointName(const std::string& name);

}  // namespace host
