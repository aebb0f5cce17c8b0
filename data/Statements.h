#pragma once
// Statement texts of the carry-forward. The texts are the host ledger's own T-SQL; values
// from outside never enter a text: they are bound to ":NAME" placeholders by position.
namespace data {

// The default voucher type.
inline constexpr const char* kSelectDefaultVoucherType =
    R"sql( select NUA001,NUA002 from KJSNUA where NUA016='T' )sql";

// Every voucher type, shown part and value part of the voucher-type list.
inline constexpr const char* kSelectVoucherTypes = R"sql( select NUA001,NUA002 from KJSNUA )sql";

// The batch frame's one-row main query: one generation per Go.
inline constexpr const char* kMainQuery = R"sql( select 1 )sql";

// Drops a working table left on the connection.
inline constexpr const char* kDropWorkTableIfExists =
    R"sql( if exists (select * from dbo.sysobjects  where id = object_id(N'[dbo].[#TMPNDB]') and OBJECTPROPERTY(id, N'IsUserTable') = 1)  drop table [dbo].[#TMPNDB] )sql";

// The connection's working table.
inline constexpr const char* kCreateWorkTable =
    R"sql( CREATE TABLE #TMPNDB(  NDB001 varCHAR(2) NOT NULL,  NDB002 varCHAR(14) NOT NULL,  NDB003 varCHAR(3) NOT NULL ,  NDB004 varCHAR(255),  NDB005 varCHAR(10),  NDB006 INT NULL DEFAULT(0),  NDB007 varCHAR(4),  NDB008 NUMERIC(8,4) NULL DEFAULT(0),  NDB009 NUMERIC(14,4) NULL DEFAULT(0),  NDB010 NUMERIC(14,4) NULL DEFAULT(0),  NDB011 varCHAR(6),  NDB012 varCHAR(10),  NDB013 varCHAR(10),  NDB014 Float NULL DEFAULT(0),  NDB015 Float NULL DEFAULT(0),  NDB016  varCHAR(20),  NDB017 varCHAR(3),  NDB018 varCHAR(14),  NDB019 varCHAR(1),  NDB020 varCHAR(1),  NDB021 varCHAR(4),  NDB022 varCHAR(72),  NDB027 varCHAR(8),  NDB028 varCHAR(5), NDB901 CHAR(8),  NDB902 CHAR(24) NULL DEFAULT(convert(varchar,getdate(),121)),  NDB903 CHAR(8),  NDB904 CHAR(24) NULL DEFAULT(convert(varchar,getdate(),121)),  NDB905 INT NULL DEFAULT(0),  CONSTRAINT PK_TMPNDB PRIMARY KEY CLUSTERED (NDB001,NDB002,NDB003) ) )sql";

// Empties the working table between the vouchers of one generation, so that each voucher is
// built on a table that holds only its own lines.
inline constexpr const char* kEmptyWorkTable = R"sql( truncate table #TMPNDB )sql";

// Drops the working table when the form closes.
inline constexpr const char* kDropWorkTable = R"sql(Drop Table #TMPNDB)sql";

// Year-to-date balances of the carry-forward accounts; the period range and the
// grouping clauses follow. SQLite runs the whole in its declared form (data/SqliteForms.h).
inline constexpr const char* kSelectBalances =
    R"sql( select sum(NFA011-NFA012) AS AMOUNTBB,SUM(NFA015-NFA016) AS AMOUNTYB,sum(NFA017-NFA018) AS NUM,   NFA001,NFA004,NFA005,NFA006,NFA007,NFA008,NFA009,A.NBA015 as ANBA015,B.NBA001 as BNBA001,B.NBA015 as BNBA015,B.NBA012 as BNBA012,  B.NBA018 as BNBA018,B.NBA017 as BNBA017,B.NBA019 as BNBA019,B.NBA023 as BNBA023,B.NBA013 as BNBA013,A.NBA008 as ANBA008  FROM KJSNFA  LEFT JOIN KJSNBA AS A ON NFA001=A.NBA001  LEFT JOIN KJSNBA AS B ON A.NBA031=B.NBA001  WHERE A.NBA007='5' and A.NBA030='T' and A.NBA010='F' )sql";

// Appended to the period-narrowed balance query.
inline constexpr const char* kGroupBalances =
    R"sql(group by NFA001,NFA004,NFA005,NFA006,NFA007,NFA008,NFA009,A.NBA015,B.NBA001,B.NBA015,B.NBA012,B.NBA018,B.NBA017,B.NBA019,B.NBA023,B.NBA013,A.NBA008 )sql";

// Appended after the grouping: keeps groups with a local balance.
inline constexpr const char* kHavingBalances = R"sql( HAVING SUM(NFA011-NFA012) <> 0 )sql";

// Balance rows of the carry-forward accounts that hold a NULL amount, foreign amount or
// quantity, which the balance query's sums would skip; the period range follows. The
// parenthesised condition is the one of the SQLite ledger's index IX_KJSNFA_NULLS, which
// SQLite reads in the statement's declared form (data/SqliteForms.h).
inline constexpr const char* kSelectNullBalances =
    R"sql( select NFA001,NFA002,NFA003,NFA011,NFA012,NFA015,NFA016,NFA017,NFA018 FROM KJSNFA  LEFT JOIN KJSNBA AS A ON NFA001=A.NBA001  WHERE A.NBA007='5' and A.NBA030='T' and A.NBA010='F' and (NFA011 is null or NFA012 is null or NFA015 is null or NFA016 is null or NFA017 is null or NFA018 is null) )sql";

// Carry-forward accounts whose profit account (NBA031) the chart of accounts does not hold,
// an empty one included: their counter-lines would have no account.
inline constexpr const char* kSelectMissingProfitAccounts =
    R"sql( select A.NBA001,A.NBA031 FROM KJSNBA AS A  LEFT JOIN KJSNBA AS B ON A.NBA031=B.NBA001  WHERE A.NBA007='5' and A.NBA030='T' and A.NBA010='F' and B.NBA001 is null  order by A.NBA001 )sql";

// The balance rows that the balance query would give such accounts; the period range and
// the grouping clause (kGroupBalancesWithoutProfitAccount) follow.
inline constexpr const char* kSelectBalancesWithoutProfitAccount =
    R"sql( select NFA001 FROM KJSNFA  LEFT JOIN KJSNBA AS A ON NFA001=A.NBA001  LEFT JOIN KJSNBA AS B ON A.NBA031=B.NBA001  WHERE A.NBA007='5' and A.NBA030='T' and A.NBA010='F' and B.NBA001 is null )sql";
inline constexpr const char* kGroupBalancesWithoutProfitAccount =
    R"sql(group by NFA001,NFA004,NFA005,NFA006,NFA007,NFA008,NFA009  HAVING SUM(NFA011-NFA012) <> 0 )sql";

// Numbering mode and prefix of a voucher type (the code is bound).
inline constexpr const char* kSelectNumbering =
    R"sql( select NUA006,NUA007 from KJSNUA where NUA001=:NUA001 )sql";

// The voucher header, totals 0 until the lines are in.
inline constexpr const char* kInsertHeader =
    R"sql( insert into KJSNDA  (NDA001, NDA002, NDA003, NDA004, NDA005, NDA006, NDA007, NDA008, NDA009, NDA010,   NDA011, NDA012, NDA013, NDA014, NDA015, NDA016, NDA017, NDA018, NDA019, NDA020)   values  (:NDA001, :NDA002, :NDA003, :NDA004, :NDA005, :NDA006, :NDA007, :NDA008, :NDA009, :NDA010,   :NDA011, :NDA012, :NDA013, :NDA014, :NDA015, :NDA016, :NDA017, :NDA018, :NDA019, :NDA020) )sql";

// One working line.
inline constexpr const char* kInsertWorkLine =
    R"sql( insert into #TMPNDB  (NDB001, NDB002, NDB003, NDB004, NDB005, NDB006, NDB007, NDB008, NDB009, NDB010, NDB011,   NDB012, NDB013, NDB014, NDB015, NDB016, NDB017, NDB018, NDB019, NDB020, NDB021, NDB022, NDB027,NDB028)   values  (:NDB001, :NDB002, :NDB003, :NDB004, :NDB005, :NDB006, :NDB007, :NDB008, :NDB009, :NDB010, :NDB011,   :NDB012, :NDB013, :NDB014, :NDB015, :NDB016, :NDB017, :NDB018, :NDB019, :NDB020, :NDB021, :NDB022, :NDB027,:NDB028) )sql";

// The voucher's working lines read back grouped: counter-lines with equal attributes
// merge, debit lines first (type and number are bound). SQLite runs one of its declared forms
// (data/SqliteForms.h).
inline constexpr const char* kSelectWorkLines =
    R"sql( select NDB005,NDB006,NDB007,NDB008,sum(NDB009) AS YB,sum(NDB010) AS BB,NDB011,NDB012,NDB013,NDB016,NDB027,NDB001,NDB002,NDB028,  NDB014=(case when NDB028='2' then 0 else NDB014 end),NDB015=(case when NDB028='2' then 0 else NDB015 end )  from #TMPNDB   where NDB001=:NDB001 and NDB002=:NDB002  group by NDB001,NDB002,NDB005,NDB006,NDB007,NDB008,NDB011,NDB012,NDB013,NDB016,NDB027,NDB028,NDB014,NDB015  order by NDB006 desc, NDB005 asc )sql";

// One voucher line.
inline constexpr const char* kInsertVoucherLine =
    R"sql( insert into KJSNDB  (NDB001, NDB002, NDB003, NDB004, NDB005, NDB006, NDB007, NDB008, NDB009, NDB010, NDB011,   NDB012, NDB013, NDB014, NDB015, NDB016, NDB017, NDB018, NDB019, NDB020, NDB021, NDB022, NDB027)   values  (:NDB001, :NDB002, :NDB003, :NDB004, :NDB005, :NDB006, :NDB007, :NDB008, :NDB009, :NDB010, :NDB011,   :NDB012, :NDB013, :NDB014, :NDB015, :NDB016, :NDB017, :NDB018, :NDB019, :NDB020, :NDB021, :NDB022, :NDB027) )sql";

// The header's totals.
inline constexpr const char* kUpdateTotals =
    R"sql( update KJSNDA set NDA007 = :NDA007, NDA008 = :NDA008, NDA015 = :NDA015 where NDA001=:NDA001 and NDA002 = :NDA002 )sql";

// The account list of page one: four lines joined by CR LF, none after the last.
inline constexpr const char* kSelectAccountList =
    "select A.NBA001 AS ANBA001,A.NBA004 AS ANBA004,A.NBA012 AS ANBA012,A.NBA017 AS "
    "ANBA017,A.NBA019 AS ANBA019,A.NBA018 AS ANBA018,A.NBA023 AS ANBA023,A.NBA031 AS "
    "ANBA031,B.NBA004 AS ANBA031C,B.NBA012 AS BNBA012,B.NBA017 AS BNBA017,B.NBA019 AS "
    "BNBA019,B.NBA018 AS BNBA018,B.NBA023 AS BNBA023\r\n"
    "from KJSNBA AS A\r\n"
    "left join KJSNBA AS B on A.NBA031=B.NBA001\r\n"
    "where A.NBA007='5' and A.NBA009='2' and A.NBA010='F' and A.NBA030='T'";

// The accounting periods that hold a date, latest year first (the date is bound twice).
inline constexpr const char* kSelectPeriodOfDate =
    R"sql( select NAB001,NAB002 from KJSNAB where NAB004>=:NAB004 and NAB003<=:NAB003 order by NAB001 desc )sql";

// The highest voucher number of a type under a stem. The table and column are the caller's
// identifiers; the LIKE pattern (the stem, escaped, followed by "%") and the type code are
// bound.
inline constexpr const char* kSelectMaxNumberFormat =
    R"sql( select MAXNO = max(%s) from %s where %s like :STEM escape '\' and NDA001=:NDA001 )sql";

}  // namespace data
