#pragma once
// Exact sums for SQLite, as SQL Server sums NUMERIC columns: vsum(x) sums integers as
// integers and reals by their decimal value (to 1e-9), so 0.10 + 0.20 - 0.30 is exactly 0;
// vsum_diff(a, b) is the exact sum of a - b over the rows where neither is NULL.
#include <string>

#include "host/Export.h"

struct sqlite3;

namespace sqldb {

// Registers vsum and vsum_diff on a connection. Raises host::DbError when SQLite refuses.
void RegisterExactSum(sqlite3* db);

}  // namespace sqldb
