#pragma once
// (q): what SQLite alone takes to make the writes of a posting. The rows a `volhost post` changed
// and made are found by comparing the ledger before it with the ledger after it; the same
// writes are then made on a copy of the ledger before it with one prepared statement a row, in
// one transaction, with no code of the host in between. Any posting that leaves those balances
// makes at least these writes, so this is the least a posting can take on that ledger.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace bench {

// A row's values, each a copy that outlives the connection it was read on.
using Values = std::vector<std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)>>;

// A row a posting took out (its rowid alone), or updated or made (its rowid, then every column
// as the posting left it).
struct RowWrite {
  bool gone = false;
  bool made = false;
  Values values;
};

// The writes of one table in the order a posting makes them, and the columns an update sets.
struct TableWrites {
  std::string table;
  std::vector<std::string> columns;
  std::vector<std::string> setColumns;
  std::vector<RowWrite> rows;
};

struct PostingWrites {
  std::vector<TableWrites> tables;
  std::size_t rows() const;
};

// What turned `before` into `after` in the balances and the voucher headers: the rows taken out
// first, then those updated and made in the key's order. Fails when a kept row's key changed or
// any other table changed: those writes would not be a posting's.
PostingWrites WritesBetween(const std::string& before, const std::string& after);

// Makes `writes` on `ledger`, which must be as `before` was; returns the seconds from opening
// the ledger to closing it, the commit and the close's checkpoint included.
double WriteAlone(const std::string& ledger, const PostingWrites& writes);

// Whether the balances and voucher headers of two ledgers are the same rows under the same rowids.
bool SameWrites(const std::string& ledger, const std::string& other);

}  // namespace bench
