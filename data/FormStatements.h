#pragma once
// The statements that backends run declared forms of (data/Forms.h), as the plug-in and the
// host send them, byte for byte: put together from data/Statements.h as the carry-forward and the
// close put them together, one macro each, so that every backend's forms key on the same text.
// tests/db/DeclaredFormsTest.cpp checks that each is sent as it stands.

// The balance query: kSelectBalances narrowed by GenStartEndSQL to the period range, then
// kGroupBalances and kHavingBalances.
#define VOLDA_STATEMENT_BALANCES                                                                 \
  " select sum(NFA011-NFA012) AS AMOUNTBB,SUM(NFA015-NFA016) AS AMOUNTYB,sum(NFA017-NFA018) AS " \
  "NUM,   NFA001,NFA004,NFA005,NFA006,NFA007,NFA008,NFA009,A.NBA015 as ANBA015,B.NBA001 as "     \
  "BNBA001,B.NBA015 as BNBA015,B.NBA012 as BNBA012,  B.NBA018 as BNBA018,B.NBA017 as "           \
  "BNBA017,B.NBA019 as BNBA019,B.NBA023 as BNBA023,B.NBA013 as BNBA013,A.NBA008 as ANBA008  "    \
  "FROM KJSNFA  LEFT JOIN KJSNBA AS A ON NFA001=A.NBA001  LEFT JOIN KJSNBA AS B ON "             \
  "A.NBA031=B.NBA001  WHERE A.NBA007='5' and A.NBA030='T' and A.NBA010='F' "                     \
  " and (NFA002+NFA003) between :KEYFIRST and :KEYLAST "                                         \
  "group by "                                                                                    \
  "NFA001,NFA004,NFA005,NFA006,NFA007,NFA008,NFA009,A.NBA015,B.NBA001,B.NBA015,B.NBA012,B."      \
  "NBA018,B.NBA017,B.NBA019,B.NBA023,B.NBA013,A.NBA008 "                                         \
  " HAVING SUM(NFA011-NFA012) <> 0 "

// The check before the balance query: kSelectNullBalances narrowed by GenStartEndSQL.
#define VOLDA_STATEMENT_NULL_BALANCES                                                            \
  " select NFA001,NFA002,NFA003,NFA011,NFA012,NFA015,NFA016,NFA017,NFA018 FROM KJSNFA  LEFT "    \
  "JOIN KJSNBA AS A ON NFA001=A.NBA001  WHERE A.NBA007='5' and A.NBA030='T' and A.NBA010='F' "   \
  "and (NFA011 is null or NFA012 is null or NFA015 is null or NFA016 is null or NFA017 is null " \
  "or NFA018 is null) "                                                                          \
  " and (NFA002+NFA003) between :KEYFIRST and :KEYLAST "

// The voucher's working lines read back grouped (kSelectWorkLines).
#define VOLDA_STATEMENT_WORK_LINES                                                               \
  " select NDB005,NDB006,NDB007,NDB008,sum(NDB009) AS YB,sum(NDB010) AS "                        \
  "BB,NDB011,NDB012,NDB013,NDB016,NDB027,NDB001,NDB002,NDB028,  NDB014=(case when NDB028='2' "   \
  "then 0 else NDB014 end),NDB015=(case when NDB028='2' then 0 else NDB015 end )  from #TMPNDB " \
  "  where NDB001=:NDB001 and NDB002=:NDB002  group by "                                         \
  "NDB001,NDB002,NDB005,NDB006,NDB007,NDB008,NDB011,NDB012,NDB013,NDB016,NDB027,NDB028,NDB014,"  \
  "NDB015  order by NDB006 desc, NDB005 asc "

// The balance rows of accounts whose profit account the chart lacks:
// kSelectBalancesWithoutProfitAccount narrowed by GenStartEndSQL, then
// kGroupBalancesWithoutProfitAccount.
#define VOLDA_STATEMENT_BALANCES_WITHOUT_PROFIT_ACCOUNT                                          \
  " select NFA001 FROM KJSNFA  LEFT JOIN KJSNBA AS A ON NFA001=A.NBA001  LEFT JOIN KJSNBA AS B " \
  "ON A.NBA031=B.NBA001  WHERE A.NBA007='5' and A.NBA030='T' and A.NBA010='F' and B.NBA001 is "  \
  "null  and (NFA002+NFA003) between :KEYFIRST and :KEYLAST group by "                           \
  "NFA001,NFA004,NFA005,NFA006,NFA007,NFA008,NFA009  HAVING SUM(NFA011-NFA012) <> 0 "

// The highest voucher number under a stem: kSelectMaxNumberFormat of KJSNDA.NDA002.
#define VOLDA_STATEMENT_MAX_NUMBER                                                   \
  " select MAXNO = max(NDA002) from KJSNDA where NDA002 like :STEM escape '\\' and " \
  "NDA001=:NDA001 "
