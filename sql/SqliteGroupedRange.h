#pragma once
// A grouped SELECT over a range of a concatenated period key, in a form that SQLite answers by
// walking one year of an index in group order instead of sorting every row of the range.
//
// SQLite has no hash aggregate: a GROUP BY either follows an index or sorts. The ledger's
// balance query groups a year of KJSNFA rows by account, currency and codes, joined to the
// chart of accounts, and narrows them by "(NFA002||NFA003) between ? and ?". Its equivalent:
//
//   - the rows of the first table are grouped by its own grouping columns in a subquery, and
//     the joins, which find at most one row each (an equality on a one-column unique key),
//     come after the grouping: each group of the subquery is one group of the whole query;
//   - when both ends of the range begin with the same k characters (k: the declared length of
//     the key's first column, the year), every key of the range does too; the subquery says so
//     with "substr(key,1,k) = substr(?first,1,k)", an equality that an index beginning with
//     that expression and continuing with the grouping columns serves in group order;
//   - an equality filter "A.col = literal" on a joined table becomes, inside the subquery, a
//     semi-join "fk IN (select key from A where col = literal)", so that only the accounts that
//     can pass are walked.
// For ranges whose ends differ in their first k characters the original text runs instead:
// both forms are joined by UNION ALL, each guarded by a condition on the bound values only, so
// that exactly one of them reads rows. Results are those of the original text, row for row.
#include <functional>
#include <optional>
#include <string>

#include "host/Export.h"

namespace sqldb {

struct TableFacts {
  // The declared type of a column ("varchar(4)"), nullopt when the table has no such column.
  std::function<std::optional<std::string>(const std::string& table, const std::string& column)>
      declaredType;
  // True when the column alone is a unique key of the table (its one-column primary key or a
  // unique index on it alone).
  std::function<bool(const std::string& table, const std::string& column)> uniqueKey;
};

// The equivalent text for `sqlite`, a translated SELECT with '?' placeholders bound by
// appearance; the result numbers them ("?1", "?2", ...) so that they bind the same values.
// nullopt when the text is not a grouped SELECT of the shape above.
VOLHOST_API std::optional<std::string> PlanGroupedRange(const std::string& sqlite,
                                                        const TableFacts& facts);

}  // namespace sqldb
