#pragma once
// The values bound to one prepared statement, kept beside it for as long as the statement
// lives. SQLite keeps a statement's bindings across its resets and reads a bound text where it
// is (SQLITE_STATIC): the texts stay here, and a value equal to the one bound last time is not
// bound again, as most values of consecutive rows are.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "host/ParamRef.h"

struct sqlite3_stmt;

namespace sqldb {

class SqliteBindings {
 public:
  // Room for every placeholder of `stmt`, none bound yet.
  explicit SqliteBindings(sqlite3_stmt* stmt);

  // Binds `value` to the placeholder at `index` (from 0) unless it holds that value already,
  // and gives SQLite's result code. An exact decimal is bound as its double. A failed bind
  // leaves the placeholder to be bound again.
  int bind(std::size_t index, host::ParamRef value);

 private:
  // NULL (monostate) until bound, and after a failed bind.
  using Bound = std::variant<std::monostate, std::string, int, double>;
  int text(std::size_t index, std::string_view value);
  int whole(std::size_t index, int value);
  int real(std::size_t index, double value);

  sqlite3_stmt* stmt_;
  // Never moved while the statement lives: SQLite points into the texts.
  std::unique_ptr<Bound[]> bound_;
};

}  // namespace sqldb
