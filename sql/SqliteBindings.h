#pragma once
// The values bound to one prepared statement, kept beside it for as long as the statement
// lives. SQLite keeps a statement's bindings across its resets and reads a bound text where it
// is (SQLITE_STATIC): the texts stay here, and a value equal to the one given last time is
// neither checked against its column nor bound again, as most values of consecutive rows are.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "host/ParamRef.h"
#include "host/Values.h"
#include "sql/ColumnType.h"

struct sqlite3_stmt;

namespace sqldb {

// The column a placeholder writes, whose rules a value bound to it follows.
struct ColumnTarget {
  ColumnType type;
  std::string name;  // "KJSNDA.NDA002", for errors
};

class SqliteBindings {
 public:
  // Room for every placeholder of `stmt`, none bound yet.
  explicit SqliteBindings(sqlite3_stmt* stmt);

  // Binds `value` to the placeholder at `index` (from 0), made fit for `target` when there is
  // one (sql/WriteRules.h), unless it is the value given there last time; gives SQLite's
  // result code. An exact decimal is bound as its double. Raises what ConformToColumn raises;
  // a value that failed is checked again when it comes back.
  int bind(std::size_t index, host::ParamRef value, const ColumnTarget* target);

  // Forgets every value, for placeholders whose columns may have changed: the next binds check
  // and bind all of them.
  void clear();

 private:
  using Bound = std::variant<std::monostate, std::string, int, double>;
  struct Slot {
    // What SQLite holds: NULL (monostate) until bound, and after a failed bind.
    Bound bound;
    // The value given, when it is not what is bound (it was made fit for its column).
    std::optional<host::ParamValue> given;
  };
  template <class T>
  int bindAnew(Slot& slot, std::size_t index, const T& value, const ColumnTarget* target);
  template <class T>
  int bindValue(Slot& slot, std::size_t index, const T& value);

  sqlite3_stmt* stmt_;
  // Never moved while the statement lives: SQLite points into the texts.
  std::unique_ptr<Slot[]> slots_;
};

}  // namespace sqldb
