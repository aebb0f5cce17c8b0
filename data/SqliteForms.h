#pragma once
// What SQLite runs for the statements whose general translation it would answer slowly, each
// beside the index that its plan walks (data/Forms.h says how a form is chosen). SQLite has no
// hash aggregate: a GROUP BY follows an index or sorts. Every plan is pinned, so that
// statistics (ANALYZE, PRAGMA optimize) cannot change it: INDEXED BY names each index a table
// is read by, and NOT INDEXED the table read whole; CROSS JOIN keeps the order of the joins; a
// unary + keeps a term from becoming a search; and the joins to the chart of accounts filter
// nothing themselves (the carried-forward accounts are picked in a subquery), so that
// statistics cannot put a Bloom filter before them.
#include "data/FormStatements.h"
#include "data/Forms.h"

// The index of the balance query: one year of the period key (its first four characters),
// walked account by account in the order of its grouping, with the key itself and every column
// the query reads, so that it neither sorts nor visits the table or another year.
#define VOLDA_SQLITE_INDEX_YEARGROUPS                                                       \
  "CREATE INDEX IX_KJSNFA_YEARGROUPS ON KJSNFA (substr(NFA002 || NFA003, 1, 4), NFA001, "   \
  "NFA004,\n  NFA005, NFA006, NFA007, NFA008, NFA009, (NFA002 || NFA003), NFA011, NFA012, " \
  "NFA015, NFA016,\n  NFA017, NFA018, NFA002, NFA003)"

// Balance rows that a sum would skip: the check before the balance query finds them here
// without reading the year.
#define VOLDA_SQLITE_INDEX_NULLS                                                              \
  "CREATE INDEX IX_KJSNFA_NULLS ON KJSNFA (NFA002, NFA003, NFA001) WHERE NFA011 is null or\n" \
  "  NFA012 is null or NFA015 is null or NFA016 is null or NFA017 is null or NFA018 is null"

namespace data {

inline constexpr FormIndex kSqliteYearGroups = {"IX_KJSNFA_YEARGROUPS", "KJSNFA",
                                                VOLDA_SQLITE_INDEX_YEARGROUPS};
inline constexpr FormIndex kSqliteNulls = {"IX_KJSNFA_NULLS", "KJSNFA", VOLDA_SQLITE_INDEX_NULLS};
// The chart's key: an account code finds one account at most.
inline constexpr FormIndex kSqliteAccountKey = {"sqlite_autoindex_KJSNBA_1", "KJSNBA",
                                                "PRIMARY KEY (NBA001)"};

inline constexpr const FormIndex* kSqliteBalanceIndexes[] = {&kSqliteYearGroups,
                                                             &kSqliteAccountKey};
inline constexpr const FormIndex* kSqliteNullIndexes[] = {&kSqliteNulls, &kSqliteAccountKey};

// The balance query as the carry-forward and the close send it: kSelectBalances narrowed by
// GenStartEndSQL to the period range, then kGroupBalances and kHavingBalances.
//
// Its form groups the rows of KJSNFA first, by their own grouping columns, and joins the chart
// after the grouping: each group finds one account, so each group of the subquery is one of the
// whole query. When both ends of the range begin with the same year (four characters, the
// length of NFA002), so does every key between them, and the subquery walks that one year of
// IX_KJSNFA_YEARGROUPS in group order, the carried-forward accounts only. Any other range runs
// the second part, which reads the whole table and sorts; the test on the bound values alone
// lets exactly one part read rows. The rows and their order are those of the query as written,
// given what the form needs: each KJSNFA row finds at most one account (the chart's key, and
// codes compared as stored) and each account at most one profit account, so that the joins may
// come after the grouping and the accounts be picked before it; and the grouping columns
// compare as stored, so that a group shows the same codes whichever of its rows SQLite reads
// first.
inline constexpr StatementForm kSqliteBalances = {
    "balances by year",
    Backend::Sqlite,
    VOLDA_STATEMENT_BALANCES,
    R"sql(
SELECT "#agg1" AS AMOUNTBB, "#agg2" AS AMOUNTYB, "#agg3" AS NUM, NFA001, NFA004, NFA005,
  NFA006, NFA007, NFA008, NFA009, A.NBA015 as ANBA015, B.NBA001 as BNBA001,
  B.NBA015 as BNBA015, B.NBA012 as BNBA012, B.NBA018 as BNBA018, B.NBA017 as BNBA017,
  B.NBA019 as BNBA019, B.NBA023 as BNBA023, B.NBA013 as BNBA013, A.NBA008 as ANBA008
FROM (
  SELECT NFA001, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009,
    vsum_diff(NFA011,NFA012) AS "#agg1", vsum_diff(NFA015,NFA016) AS "#agg2",
    vsum_diff(NFA017,NFA018) AS "#agg3"
  FROM KJSNFA INDEXED BY IX_KJSNFA_YEARGROUPS
  WHERE (NFA002||NFA003) between :KEYFIRST and :KEYLAST
    AND substr((NFA002||NFA003),1,4) = substr(:KEYFIRST,1,4)
    AND substr(:KEYFIRST,1,4) = substr(:KEYLAST,1,4)
    AND NFA001 IN (SELECT NBA001 FROM KJSNBA NOT INDEXED
      WHERE NBA007='5' AND NBA030='T' AND NBA010='F')
  GROUP BY NFA001, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009
  HAVING vsum_diff(NFA011,NFA012) <> 0) AS KJSNFA
CROSS JOIN KJSNBA AS A INDEXED BY sqlite_autoindex_KJSNBA_1 ON NFA001=A.NBA001
LEFT JOIN KJSNBA AS B INDEXED BY sqlite_autoindex_KJSNBA_1 ON A.NBA031=B.NBA001
UNION ALL
SELECT "#agg1" AS AMOUNTBB, "#agg2" AS AMOUNTYB, "#agg3" AS NUM, NFA001, NFA004, NFA005,
  NFA006, NFA007, NFA008, NFA009, A.NBA015 as ANBA015, B.NBA001 as BNBA001,
  B.NBA015 as BNBA015, B.NBA012 as BNBA012, B.NBA018 as BNBA018, B.NBA017 as BNBA017,
  B.NBA019 as BNBA019, B.NBA023 as BNBA023, B.NBA013 as BNBA013, A.NBA008 as ANBA008
FROM (
  SELECT NFA001, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009,
    vsum_diff(NFA011,NFA012) AS "#agg1", vsum_diff(NFA015,NFA016) AS "#agg2",
    vsum_diff(NFA017,NFA018) AS "#agg3"
  FROM KJSNFA NOT INDEXED
  WHERE (NFA002||NFA003) between :KEYFIRST and :KEYLAST
    AND NOT (substr(:KEYFIRST,1,4) = substr(:KEYLAST,1,4))
    AND +NFA001 IN (SELECT NBA001 FROM KJSNBA NOT INDEXED
      WHERE NBA007='5' AND NBA030='T' AND NBA010='F')
  GROUP BY NFA001, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009
  HAVING vsum_diff(NFA011,NFA012) <> 0) AS KJSNFA
CROSS JOIN KJSNBA AS A INDEXED BY sqlite_autoindex_KJSNBA_1 ON NFA001=A.NBA001
LEFT JOIN KJSNBA AS B INDEXED BY sqlite_autoindex_KJSNBA_1 ON A.NBA031=B.NBA001
)sql",
    kSqliteBalanceIndexes,
    "KJSNFA.NFA001 KJSNFA.NFA004 KJSNFA.NFA005 KJSNFA.NFA006 KJSNFA.NFA007 KJSNFA.NFA008 "
    "KJSNFA.NFA009 KJSNBA.NBA031",
};

// The check before the balance query, as the carry-forward sends it: kSelectNullBalances
// narrowed by GenStartEndSQL. Its form reads the few rows of IX_KJSNFA_NULLS and keeps those of
// carried-forward accounts; each row finds at most one account (the chart's key, and codes
// compared as stored), so the semi-join gives the rows of the join, in the order of the index
// as the text as written reads them.
inline constexpr StatementForm kSqliteNullBalances = {
    "null balances", Backend::Sqlite,    VOLDA_STATEMENT_NULL_BALANCES,
    R"sql(
SELECT NFA001,NFA002,NFA003,NFA011,NFA012,NFA015,NFA016,NFA017,NFA018
FROM KJSNFA INDEXED BY IX_KJSNFA_NULLS
WHERE (NFA011 is null or NFA012 is null or NFA015 is null or NFA016 is null or NFA017 is null
    or NFA018 is null)
  AND (NFA002||NFA003) between :KEYFIRST and :KEYLAST
  AND +NFA001 IN (SELECT NBA001 FROM KJSNBA NOT INDEXED
    WHERE NBA007='5' AND NBA030='T' AND NBA010='F')
)sql",          kSqliteNullIndexes, "KJSNFA.NFA001",
};

// The working lines of a voucher read back grouped (kSelectWorkLines). SQLite would sort the
// lines by the fourteen grouping columns and then again by the ORDER BY; grouped by the ORDER
// BY's columns first, and by the others after them, the groups are the same and one sort gives
// their order; the ties of the ORDER BY come in the order of the other grouping columns, which
// is also the order in which SQLite gives them for the text as written. Type and number are
// fixed by the WHERE clause and split no group. The working table is the plug-in's own, whose
// columns compare as stored.
#define VOLDA_SQLITE_WORK_LINE_COLUMNS                                                         \
  "#TMPNDB.NDB001 #TMPNDB.NDB002 #TMPNDB.NDB005 #TMPNDB.NDB006 #TMPNDB.NDB007 #TMPNDB.NDB008 " \
  "#TMPNDB.NDB011 #TMPNDB.NDB012 #TMPNDB.NDB013 #TMPNDB.NDB016 #TMPNDB.NDB027 #TMPNDB.NDB028 " \
  "#TMPNDB.NDB014 #TMPNDB.NDB015"

// Grouped and ordered by one key of the columns (sql/GroupKey.h), which SQLite compares with
// one memcmp instead of twelve typed comparisons: its bytes order as the columns' values do in
// UTF-8.
inline constexpr StatementForm kSqliteWorkLinesByKey = {
    "working lines by one key",
    Backend::Sqlite,
    VOLDA_STATEMENT_WORK_LINES,
    R"sql(
select NDB005,NDB006,NDB007,NDB008,vsum(NDB009) AS YB,vsum(NDB010) AS BB,NDB011,NDB012,NDB013,
  NDB016,NDB027,NDB001,NDB002,NDB028,(case when NDB028='2' then 0 else NDB014 end) AS NDB014,
  (case when NDB028='2' then 0 else NDB015 end ) AS NDB015
from temp."#TMPNDB" where NDB001=:NDB001 and NDB002=:NDB002
group by vgroupkey('daaaaaaaaaaa', "#TMPNDB".NDB006, "#TMPNDB".NDB005, "#TMPNDB".NDB007,
  "#TMPNDB".NDB008, "#TMPNDB".NDB011, "#TMPNDB".NDB012, "#TMPNDB".NDB013, "#TMPNDB".NDB016,
  "#TMPNDB".NDB027, "#TMPNDB".NDB028, "#TMPNDB".NDB014, "#TMPNDB".NDB015)
order by vgroupkey('daaaaaaaaaaa', "#TMPNDB".NDB006, "#TMPNDB".NDB005, "#TMPNDB".NDB007,
  "#TMPNDB".NDB008, "#TMPNDB".NDB011, "#TMPNDB".NDB012, "#TMPNDB".NDB013, "#TMPNDB".NDB016,
  "#TMPNDB".NDB027, "#TMPNDB".NDB028, "#TMPNDB".NDB014, "#TMPNDB".NDB015)
)sql",
    {},
    VOLDA_SQLITE_WORK_LINE_COLUMNS,
    true,
};

// Elsewhere (a ledger in UTF-16, whose texts SQLite compares in that encoding), by the columns.
inline constexpr StatementForm kSqliteWorkLinesByColumns = {
    "working lines by their columns",
    Backend::Sqlite,
    VOLDA_STATEMENT_WORK_LINES,
    R"sql(
select NDB005,NDB006,NDB007,NDB008,vsum(NDB009) AS YB,vsum(NDB010) AS BB,NDB011,NDB012,NDB013,
  NDB016,NDB027,NDB001,NDB002,NDB028,(case when NDB028='2' then 0 else NDB014 end) AS NDB014,
  (case when NDB028='2' then 0 else NDB015 end ) AS NDB015
from temp."#TMPNDB" where NDB001=:NDB001 and NDB002=:NDB002
group by NDB006,NDB005,NDB007,NDB008,NDB011,NDB012,NDB013,NDB016,NDB027,NDB028,NDB014,NDB015
order by NDB006 desc, NDB005 asc, "#TMPNDB".NDB007, "#TMPNDB".NDB008, "#TMPNDB".NDB011,
  "#TMPNDB".NDB012, "#TMPNDB".NDB013, "#TMPNDB".NDB016, "#TMPNDB".NDB027, "#TMPNDB".NDB028,
  "#TMPNDB".NDB014, "#TMPNDB".NDB015
)sql",
    {},
    VOLDA_SQLITE_WORK_LINE_COLUMNS,
};

}  // namespace data
