#pragma once
// A grouped SELECT of one table ordered by some of its grouping columns, in a form that SQLite
// sorts once instead of twice.
//
// SQLite groups by sorting on the GROUP BY terms in the order written, and then sorts the
// groups again for the ORDER BY, unless the two lists are the same columns in the same order.
// The carry-forward's read-back of a voucher's working lines groups by fourteen columns and
// orders by two of them, so every voucher sorted its lines twice. The equivalent:
//
//   - the GROUP BY begins with the ORDER BY's columns, in its order; the groups are the same
//     whatever the order of the grouping columns;
//   - the other grouping columns follow in their order, but those that the WHERE clause fixes
//     by an equality ("col = ?", "col = 'x'"): every row that passes has the same value in
//     them (equal as the grouping compares them), so they split no group and need not be
//     compared; the ORDER BY's own columns always stay, so a grouping remains;
//   - the ORDER BY is followed by those other columns, ascending, named with the table's
//     qualifier so that a result column of the same name does not stand in for them.
//
// Rows that the ORDER BY leaves tied come out ordered by the other grouping columns in the
// order they are written, which is also the order in which SQLite returns the ties of the
// text as written; any order of ties is one that the text allows.
//
// Given the columns' collations, and when every grouping column left compares BINARY, the
// grouping and the order are one key instead (sql/GroupKey.h): GROUP BY vgroupkey('da…',
// T.c1, …) and ORDER BY the same key, its directions those of the ORDER BY and then ascending.
// The groups and their order are the same; the grouping columns become plain columns of the
// result, whose value in every row of a group is the same.
#include <functional>
#include <optional>
#include <string>

#include "host/Export.h"
#include "sql/TsqlCompat.h"

namespace sqldb {

// The collation of `column` in `table` ("BINARY"), or nullopt when it is not known.
using CollationLookup =
    std::function<std::optional<std::string>(const std::string& table, const std::string& column)>;

// The equivalent text for `sqlite`, a translated SELECT; nullopt when it is not a grouped
// SELECT of one table with an ORDER BY of plain grouping columns, or when SQLite already sorts
// it once. `schema` tells the table's columns from result names; with `collation`, the
// grouping may become one key. Placeholders keep their places.
VOLHOST_API std::optional<std::string> PlanGroupedOrder(const std::string& sqlite,
                                                        const SchemaLookup& schema,
                                                        const CollationLookup& collation = {});

}  // namespace sqldb
