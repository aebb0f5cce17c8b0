#pragma once
// What PostgreSQL runs for the plug-in's T-SQL that it would read otherwise or not at all (the
// general translation refuses such statements, data/Forms.h says how a form is chosen):
//   - the working table #TMPNDB is a temporary table of the connection, "#TMPNDB" by name, found
//     first by unqualified names and dropped only as pg_temp."#TMPNDB";
//   - the period key NFA002+NFA003 is NFA002||NFA003, the expression of the ledger's index
//     IX_KJSNFA_PERIODKEY, which serves the period range;
//   - DEFAULT(convert(varchar,getdate(),121)) is the local time as 'YYYY-MM-DD hh:mm:ss.mmm';
//   - PRIMARY KEY CLUSTERED is a primary key (PostgreSQL keeps no table in a key's order);
//   - "alias = expression" select items are "expression AS alias";
//   - the drop-if-exists batch is DROP TABLE IF EXISTS, and TRUNCATE TABLE a DELETE (a few
//     hundred working lines, within the transaction).
// Where SQL Server leaves an order open that the embedded ledger fixes, the forms fix the same
// order, texts by their bytes (COLLATE "C") and NULLs first as SQLite orders them, so that a
// server ledger gives the vouchers byte for byte: the balance rows in the order of their group,
// which decides what a voucher of 499 rows holds; merged lines of one direction and account by
// their other columns. Quantities are summed as decimals, as the embedded ledger sums them.
// Every form here keys on the statement as the plug-in or the host sends it.
#include "data/FormStatements.h"
#include "data/Forms.h"
#include "data/Statements.h"

namespace data {

inline constexpr StatementForm kPostgresDropWorkTableIfExists = {
    "drop the working table if it exists", Backend::Postgres, kDropWorkTableIfExists,
    R"sql(DROP TABLE IF EXISTS pg_temp."#TMPNDB")sql"};

inline constexpr StatementForm kPostgresCreateWorkTable = {"the working table", Backend::Postgres,
                                                           kCreateWorkTable,
                                                           R"sql(
CREATE TEMP TABLE "#TMPNDB" (NDB001 varchar(2) NOT NULL, NDB002 varchar(14) NOT NULL,
  NDB003 varchar(3) NOT NULL, NDB004 varchar(255), NDB005 varchar(10), NDB006 INT NULL DEFAULT(0),
  NDB007 varchar(4), NDB008 NUMERIC(8,4) NULL DEFAULT(0), NDB009 NUMERIC(14,4) NULL DEFAULT(0),
  NDB010 NUMERIC(14,4) NULL DEFAULT(0), NDB011 varchar(6), NDB012 varchar(10), NDB013 varchar(10),
  NDB014 Float NULL DEFAULT(0), NDB015 Float NULL DEFAULT(0), NDB016 varchar(20),
  NDB017 varchar(3), NDB018 varchar(14), NDB019 varchar(1), NDB020 varchar(1), NDB021 varchar(4),
  NDB022 varchar(72), NDB027 varchar(8), NDB028 varchar(5), NDB901 CHAR(8),
  NDB902 CHAR(24) NULL DEFAULT(to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS.MS')),
  NDB903 CHAR(8),
  NDB904 CHAR(24) NULL DEFAULT(to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS.MS')),
  NDB905 INT NULL DEFAULT(0),
  CONSTRAINT PK_TMPNDB PRIMARY KEY (NDB001, NDB002, NDB003))
)sql"};

inline constexpr StatementForm kPostgresEmptyWorkTable = {"empty the working table",
                                                          Backend::Postgres, kEmptyWorkTable,
                                                          R"sql(DELETE FROM "#TMPNDB")sql"};

inline constexpr StatementForm kPostgresDropWorkTable = {"drop the working table",
                                                         Backend::Postgres, kDropWorkTable,
                                                         R"sql(DROP TABLE pg_temp."#TMPNDB")sql"};

inline constexpr StatementForm kPostgresInsertWorkLine = {"one working line", Backend::Postgres,
                                                          kInsertWorkLine,
                                                          R"sql(
insert into "#TMPNDB" (NDB001, NDB002, NDB003, NDB004, NDB005, NDB006, NDB007, NDB008, NDB009,
  NDB010, NDB011, NDB012, NDB013, NDB014, NDB015, NDB016, NDB017, NDB018, NDB019, NDB020, NDB021,
  NDB022, NDB027, NDB028)
values (:NDB001, :NDB002, :NDB003, :NDB004, :NDB005, :NDB006, :NDB007, :NDB008, :NDB009,
  :NDB010, :NDB011, :NDB012, :NDB013, :NDB014, :NDB015, :NDB016, :NDB017, :NDB018, :NDB019,
  :NDB020, :NDB021, :NDB022, :NDB027, :NDB028)
)sql"};

// Grouped by the input columns, as SQL Server groups them (NDB014 and NDB015 are also the
// names of two results).
inline constexpr StatementForm kPostgresWorkLines = {"working lines", Backend::Postgres,
                                                     VOLDA_STATEMENT_WORK_LINES,
                                                     R"sql(
select NDB005, NDB006, NDB007, NDB008, sum(NDB009) AS YB, sum(NDB010) AS BB, NDB011, NDB012,
  NDB013, NDB016, NDB027, NDB001, NDB002, NDB028,
  (case when NDB028='2' then 0 else NDB014 end) AS NDB014,
  (case when NDB028='2' then 0 else NDB015 end) AS NDB015
from "#TMPNDB" where NDB001=:NDB001 and NDB002=:NDB002
group by NDB001, NDB002, NDB005, NDB006, NDB007, NDB008, NDB011, NDB012, NDB013, NDB016, NDB027,
  NDB028, "#TMPNDB".NDB014, "#TMPNDB".NDB015
order by NDB006 desc nulls last, NDB005 COLLATE "C" nulls first,
  NDB007 COLLATE "C" nulls first, NDB008 nulls first, NDB011 COLLATE "C" nulls first,
  NDB012 COLLATE "C" nulls first, NDB013 COLLATE "C" nulls first,
  NDB016 COLLATE "C" nulls first, NDB027 COLLATE "C" nulls first,
  NDB028 COLLATE "C" nulls first, "#TMPNDB".NDB014 nulls first, "#TMPNDB".NDB015 nulls first
)sql"};

inline constexpr StatementForm kPostgresBalances = {"balances", Backend::Postgres,
                                                    VOLDA_STATEMENT_BALANCES,
                                                    R"sql(
select sum(NFA011-NFA012) AS AMOUNTBB, sum(NFA015-NFA016) AS AMOUNTYB,
  sum(cast(NFA017 as numeric)-cast(NFA018 as numeric)) AS NUM, NFA001, NFA004, NFA005, NFA006,
  NFA007, NFA008, NFA009, A.NBA015 as ANBA015, B.NBA001 as BNBA001, B.NBA015 as BNBA015,
  B.NBA012 as BNBA012, B.NBA018 as BNBA018, B.NBA017 as BNBA017, B.NBA019 as BNBA019,
  B.NBA023 as BNBA023, B.NBA013 as BNBA013, A.NBA008 as ANBA008
FROM KJSNFA LEFT JOIN KJSNBA AS A ON NFA001=A.NBA001 LEFT JOIN KJSNBA AS B ON A.NBA031=B.NBA001
WHERE A.NBA007='5' and A.NBA030='T' and A.NBA010='F'
  and (NFA002||NFA003) between :KEYFIRST and :KEYLAST
group by NFA001, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, A.NBA015, B.NBA001, B.NBA015,
  B.NBA012, B.NBA018, B.NBA017, B.NBA019, B.NBA023, B.NBA013, A.NBA008
HAVING sum(NFA011-NFA012) <> 0
order by NFA001 COLLATE "C" nulls first, NFA004 COLLATE "C" nulls first,
  NFA005 COLLATE "C" nulls first, NFA006 COLLATE "C" nulls first, NFA007 COLLATE "C" nulls first,
  NFA008 COLLATE "C" nulls first, NFA009 COLLATE "C" nulls first
)sql"};

inline constexpr StatementForm kPostgresNullBalances = {"null balances", Backend::Postgres,
                                                        VOLDA_STATEMENT_NULL_BALANCES,
                                                        R"sql(
select NFA001, NFA002, NFA003, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018
FROM KJSNFA LEFT JOIN KJSNBA AS A ON NFA001=A.NBA001
WHERE A.NBA007='5' and A.NBA030='T' and A.NBA010='F'
  and (NFA011 is null or NFA012 is null or NFA015 is null or NFA016 is null or NFA017 is null
    or NFA018 is null)
  and (NFA002||NFA003) between :KEYFIRST and :KEYLAST
order by NFA002 COLLATE "C", NFA003 COLLATE "C", NFA001 COLLATE "C"
)sql"};

inline constexpr StatementForm kPostgresBalancesWithoutProfitAccount = {
    "balances without a profit account", Backend::Postgres,
    VOLDA_STATEMENT_BALANCES_WITHOUT_PROFIT_ACCOUNT,
    R"sql(
select NFA001 FROM KJSNFA LEFT JOIN KJSNBA AS A ON NFA001=A.NBA001
  LEFT JOIN KJSNBA AS B ON A.NBA031=B.NBA001
WHERE A.NBA007='5' and A.NBA030='T' and A.NBA010='F' and B.NBA001 is null
  and (NFA002||NFA003) between :KEYFIRST and :KEYLAST
group by NFA001, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009
HAVING sum(NFA011-NFA012) <> 0
)sql"};

// Numbers of one series are of one width and of digits after the stem: their greatest is the
// same under any collation.
inline constexpr StatementForm kPostgresMaxNumber = {"the highest number under a stem",
                                                     Backend::Postgres, VOLDA_STATEMENT_MAX_NUMBER,
                                                     R"sql(
select max(NDA002) AS MAXNO from KJSNDA where NDA002 like :STEM escape '\' and NDA001=:NDA001
)sql"};

}  // namespace data
