#pragma once
// Rows of one INSERT that travel to the server together: PostgreSQL answers each statement
// with a round trip, and a carry-forward writes two working lines and a voucher line for each
// balance row, none of which it reads before its next query or its commit. Consecutive runs of
// the same "insert ... values (...)" within a transaction gather here, their values checked
// against their columns as they come (so that a value too long is refused by its own
// statement), and go as one "insert ... values (...), (...), ..." when anything else is sent,
// the transaction ends, or enough have gathered. A failure of the server's then names the
// statement and ends the transaction, which commits nothing.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "host/Values.h"
#include "sql/TsqlCompat.h"

namespace sqldb {

class OdbcConnection;

class OdbcInsertBatch {
 public:
  // Whether `translation` is an INSERT of one row of values that may gather.
  bool Gathers(const Translation& translation);
  // Adds a row of `translation`'s values; what gathered of another statement goes first.
  void Add(OdbcConnection& connection, std::shared_ptr<const Translation> translation,
           const host::ParamRow& values, const std::string& statement);
  // Sends what gathered.
  void Flush(OdbcConnection& connection);
  // Forgets what gathered (the transaction is rolled back).
  void Discard();
  bool empty() const { return rows_ == 0; }

 private:
  // The text of `rows` rows of `one`: its row of values repeated.
  std::string Text(const Translation& one, std::size_t rows);

  std::shared_ptr<const Translation> translation_;
  std::string statement_;
  std::size_t rows_ = 0;
  host::ParamRow values_;
  std::map<std::string, std::size_t> tuples_;  // by text: where VALUES' row begins; 0: none
  std::map<std::pair<std::string, std::size_t>, std::string> texts_;
};

}  // namespace sqldb
