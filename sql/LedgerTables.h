#pragma once
// Which of the ledger's tables a database has: a file that lacks them is no ledger, whatever
// else it holds.
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/Gateway.h"

namespace sqldb {

struct MissingTable {
  std::string name;
  std::string detail;  // the database's own text for it
};

// The tables of `names` that the database lacks, in that order. Raises BusyError when the
// database is locked and cannot tell.
VOLHOST_API std::vector<MissingTable> MissingTables(host::Gateway& gateway,
                                                    const std::vector<std::string>& names);

// The tables that make a database a ledger: those the plug-in reads and writes.
VOLHOST_API const std::vector<std::string>& LedgerCoreTables();

}  // namespace sqldb
