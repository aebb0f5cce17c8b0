#pragma once
// Copying a whole ledger from one database to another (volhost copy): every table of the
// ledger that the source holds, each column that both have, row for row, into the target's
// open transaction. Then the copy is checked against its source: each table's row count and the
// exact sum of each of its amount columns (NUMERIC), read from both databases alike. The caller
// makes the target's tables, empty, and commits.
#include <cstdint>
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/Gateway.h"

namespace ledger {

// How far a copy has come, for a display that shows a long one.
class VOLHOST_API CopyProgress {
 public:
  virtual ~CopyProgress() = default;
  // `done` of `total` rows of `table` written.
  virtual void Copied(const std::string& table, std::int64_t done, std::int64_t total) = 0;
};

struct TableCopy {
  std::string table;
  std::int64_t rows = 0;
  // The source's columns that the target lacks: not copied.
  std::vector<std::string> leftOut;
};

// The amount columns (NUMERIC) of a ledger table, whose sums check a copy; none for a table
// without amounts.
VOLHOST_API const std::vector<std::string>& AmountColumns(const std::string& table);

// Copies the ledger's tables from `source` to `target` and checks the copy, in the order the
// schema makes them. A table that the source lacks stays empty. Raises host::HostError naming
// the table and what differs when the copy does not match its source.
VOLHOST_API std::vector<TableCopy> CopyLedgerTables(host::Gateway& source, host::Gateway& target,
                                                    CopyProgress* progress = nullptr);

}  // namespace ledger
