#pragma once
// One key for many grouping columns, for SQLite: vgroupkey('ad…', c1, c2, …) is a blob that
// orders and compares as the columns do, one after another, each ascending ('a') or
// descending ('d'), under SQLite's own rules for the BINARY collation: NULL before numbers,
// numbers before texts, texts before blobs; integers and reals by their exact values (1 and
// 1.0 are one value, so are 0.0 and -0.0); texts and blobs byte by byte, a shorter one before
// the longer one that it begins. Two rows have the same key exactly when every column is equal
// as GROUP BY compares it, and keys sort as ORDER BY sorts the columns.
//
// SQLite compares a sort key of many columns column by column, each by its type; the grouped
// read-back of a voucher's working lines compares a dozen of them for every pair of lines it
// sorts. One blob is compared with one memcmp.
#include "host/Export.h"

struct sqlite3;

namespace sqldb {

inline constexpr const char* kGroupKeyFunction = "vgroupkey";

// Registers vgroupkey on a connection whose texts are UTF-8. Raises host::DbError when SQLite
// refuses.
VOLHOST_API void RegisterGroupKey(sqlite3* db);

}  // namespace sqldb
