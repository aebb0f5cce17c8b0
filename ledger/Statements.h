#pragma once
// The statement texts of the host's own ledger commands. Values never enter a text: they are
// bound to the ":NAME" placeholders by position. The texts keep to what SQL Server and the
// SQLite compatibility layer both read.
namespace ledger::sql {

// --- System parameters -------------------------------------------------------------------

inline constexpr const char* kSelectParameters =
    "select PNODE, PKEY, PVALUE from HOSTPARAM order by PNODE, PKEY";
inline constexpr const char* kSelectParameter =
    "select PVALUE from HOSTPARAM where PNODE = :PNODE and PKEY = :PKEY";
inline constexpr const char* kUpdateParameter =
    "update HOSTPARAM set PVALUE = :PVALUE where PNODE = :PNODE and PKEY = :PKEY";
inline constexpr const char* kInsertParameter =
    "insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (:PNODE, :PKEY, :PVALUE)";

// --- Accounting periods ------------------------------------------------------------------

inline constexpr const char* kSelectPeriod =
    "select NAB001, NAB002, NAB003, NAB004 from KJSNAB where NAB001 = :NAB001 and NAB002 = :NAB002";
// The periods that hold a date (bound twice), latest first.
inline constexpr const char* kSelectPeriodOfDate =
    "select NAB001, NAB002, NAB003, NAB004 from KJSNAB where NAB003 <= :NAB003 and NAB004 >= "
    ":NAB004 order by NAB001 desc, NAB002 desc";

// The period after one, and the one before it, by year and period (each bound twice).
inline constexpr const char* kSelectNextPeriod =
    "select NAB001, NAB002, NAB003, NAB004 from KJSNAB where NAB001 > :YEAR1"
    " or (NAB001 = :YEAR2 and NAB002 > :PERIOD) order by NAB001, NAB002";
inline constexpr const char* kSelectPreviousPeriod =
    "select NAB001, NAB002, NAB003, NAB004 from KJSNAB where NAB001 < :YEAR1"
    " or (NAB001 = :YEAR2 and NAB002 < :PERIOD) order by NAB001 desc, NAB002 desc";
inline constexpr const char* kSelectPeriods =
    "select NAB001, NAB002, NAB003, NAB004 from KJSNAB order by NAB001, NAB002";
// The first year that holds balances.
inline constexpr const char* kSelectFirstBalanceYear =
    "select min(NFA002) AS FIRSTYEAR from KJSNFA";

// --- Closing and reopening the month -----------------------------------------------------

inline constexpr const char* kSelectClosingRecords =
    "select CLS001, CLS002, CLS003, CLS004, CLS005, CLS006 from HOSTCLOSE order by CLS001";
inline constexpr const char* kSelectLastClosingRecord =
    "select max(CLS001) AS LASTNO from HOSTCLOSE";
inline constexpr const char* kInsertClosingRecord =
    "insert into HOSTCLOSE (CLS001, CLS002, CLS003, CLS004, CLS005, CLS006)"
    " values (:CLS001, :CLS002, :CLS003, :CLS004, :CLS005, :CLS006)";

// --- The voucher list --------------------------------------------------------------------

// One row per voucher with the exact debit and credit totals of its lines. The filters below
// follow, then the grouping.
inline constexpr const char* kSelectVoucherSummaries =
    "select NDA001, NDA002, NDA003, NDA009, NDA011, count(NDB003) AS LINES,"
    " sum(case when NDB006 = 1 then NDB010 else 0 end) AS DEBIT,"
    " sum(case when NDB006 = -1 then NDB010 else 0 end) AS CREDIT"
    " from KJSNDA left join KJSNDB on NDB001 = NDA001 and NDB002 = NDA002 where 1 = 1";
inline constexpr const char* kFilterType = " and NDA001 = :NDA001";
inline constexpr const char* kFilterDates = " and NDA003 >= :FIRST and NDA003 <= :LAST";
// NDA011 = 'T' marks a posted voucher; any other value, NULL included, is unposted.
inline constexpr const char* kFilterUnposted = " and (NDA011 is null or NDA011 <> 'T')";
inline constexpr const char* kGroupVoucherSummaries =
    " group by NDA001, NDA002, NDA003, NDA009, NDA011 order by NDA001, NDA002";

// The vouchers of one type numbered within a range, with the totals of their headers, and the
// count of their lines (from the primary key alone).
inline constexpr const char* kSelectHeadersNumbered =
    "select NDA002, NDA003, NDA007, NDA008, NDA009, NDA011 from KJSNDA"
    " where NDA001 = :NDA001 and NDA002 >= :FROMNO and NDA002 <= :TONO";
inline constexpr const char* kCountLinesNumbered =
    "select NDB002, count(*) AS LINES from KJSNDB"
    " where NDB001 = :NDB001 and NDB002 >= :FROMNO and NDB002 <= :TONO group by NDB002";

// The unposted vouchers dated within a range, in date order.
inline constexpr const char* kSelectUnpostedInRange =
    "select NDA001, NDA002 from KJSNDA where NDA003 >= :FIRST and NDA003 <= :LAST"
    " and (NDA011 is null or NDA011 <> 'T') order by NDA003, NDA001, NDA002";

// The carry-forward's vouchers dated within a range: a line with its summary (bound third).
inline constexpr const char* kSelectCarryForwardsInRange =
    "select NDA001, NDA002 from KJSNDA where NDA003 >= :FIRST and NDA003 <= :LAST and exists"
    " (select NDB003 from KJSNDB where NDB001 = NDA001 and NDB002 = NDA002 and NDB004 = :NDB004)"
    " order by NDA003, NDA001, NDA002";

// --- One voucher -------------------------------------------------------------------------

inline constexpr const char* kSelectHeader =
    "select NDA001, NDA002, NDA003, NDA009, NDA011 from KJSNDA"
    " where NDA001 = :NDA001 and NDA002 = :NDA002";
// No row: only the header's columns, to learn which the ledger has.
inline constexpr const char* kSelectHeaderColumns = "select * from KJSNDA where 1 = 0";
inline constexpr const char* kSelectLines =
    "select NDB003, NDB004, NDB005, NDB006, NDB007, NDB009, NDB010, NDB011, NDB012, NDB013,"
    " NDB014, NDB016, NDB027 from KJSNDB where NDB001 = :NDB001 and NDB002 = :NDB002"
    " order by NDB003";
inline constexpr const char* kSelectAccount = "select NBA001 from KJSNBA where NBA001 = :NBA001";

// --- Posting -----------------------------------------------------------------------------

// The vouchers to post with their lines, one row a line (a voucher without lines gives one row
// of NULLs), in the order of both primary keys. One of the two conditions below follows, then
// the order.
inline constexpr const char* kSelectPostingLines =
    "select NDA001, NDA002, NDA003, NDA007, NDA008, NDA011, NDB003, NDB005, NDB006, NDB007,"
    " NDB009, NDB010, NDB011, NDB012, NDB013, NDB014, NDB016, NDB027"
    " from KJSNDA left join KJSNDB on NDB001 = NDA001 and NDB002 = NDA002 where";
inline constexpr const char* kPostingOneVoucher = " NDA001 = :NDA001 and NDA002 = :NDA002";
// The unposted vouchers dated within a range.
inline constexpr const char* kPostingUnpostedInRange =
    " NDA003 >= :FIRST and NDA003 <= :LAST and (NDA011 is null or NDA011 <> 'T')";
inline constexpr const char* kOrderPostingLines = " order by NDA001, NDA002, NDB003";

// The posted vouchers dated within a range.
inline constexpr const char* kCountPostedInRange =
    "select count(*) AS POSTED from KJSNDA where NDA003 >= :FIRST and NDA003 <= :LAST"
    " and NDA011 = 'T'";

// Every balance row of an account in a period, whatever its codes: the ledger's index on the
// period and account serves it.
#define VOLDA_BALANCE_ROW_COLUMNS                                                           \
  "NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, NFA012, NFA015, NFA016, NFA017," \
  " NFA018 from KJSNFA where"
#define VOLDA_ACCOUNT_BALANCE_ROWS \
  VOLDA_BALANCE_ROW_COLUMNS " NFA001 = :NFA001 and NFA002 = :NFA002 and NFA003 = :NFA003"
inline constexpr const char* kSelectAccountBalanceRows = "select " VOLDA_ACCOUNT_BALANCE_ROWS;
// The same rows, each with its identity first (host::Gateway::rowIdColumn): "select", the
// identity's name, then this.
inline constexpr const char* kAccountBalanceRowsWithIdentity =
    " AS ROWKEY, " VOLDA_ACCOUNT_BALANCE_ROWS;
// Every balance row of a period with its account, for a posting that reads them while it
// checks its vouchers: the same index serves it. With the identity as above.
#define VOLDA_PERIOD_BALANCE_ROWS \
  "NFA001, " VOLDA_BALANCE_ROW_COLUMNS " NFA002 = :NFA002 and NFA003 = :NFA003"
inline constexpr const char* kSelectPeriodBalanceRows = "select " VOLDA_PERIOD_BALANCE_ROWS;
inline constexpr const char* kPeriodBalanceRowsWithIdentity =
    " AS ROWKEY, " VOLDA_PERIOD_BALANCE_ROWS;
#undef VOLDA_PERIOD_BALANCE_ROWS
#undef VOLDA_ACCOUNT_BALANCE_ROWS
#undef VOLDA_BALANCE_ROW_COLUMNS
// One balance row by its identity as read: " where", the identity's name, then this. On SQLite
// an update of one row by its rowid needs no statement journal, which one that might change
// several rows of KJSNFA keeps for every page it touches (IX_KJSNFA_YEARGROUPS holds an
// expression, which could fail halfway).
inline constexpr const char* kBalanceRowByIdentity = " = :ROWKEY";

// One balance row found by its account, period and codes as the ledger holds them: each code
// by equality, or "is null" where the row's is NULL, so that the index on the period and the
// group serves it.
inline constexpr const char* kBalanceRowOfPeriod =
    " where NFA001 = :NFA001 and NFA002 = :NFA002 and NFA003 = :NFA003";
struct CodeCondition {
  const char* column;
  const char* equal;
  const char* null;
};
inline constexpr CodeCondition kBalanceRowCodes[6] = {
    {"NFA004", " and NFA004 = :NFA004", " and NFA004 is null"},
    {"NFA005", " and NFA005 = :NFA005", " and NFA005 is null"},
    {"NFA006", " and NFA006 = :NFA006", " and NFA006 is null"},
    {"NFA007", " and NFA007 = :NFA007", " and NFA007 is null"},
    {"NFA008", " and NFA008 = :NFA008", " and NFA008 is null"},
    {"NFA009", " and NFA009 = :NFA009", " and NFA009 is null"},
};
// Where the group's period sits on more than one row with those codes: the row's amounts too,
// as they were read.
inline constexpr const char* kBalanceRowAmounts =
    " and NFA011 = :WAS011 and NFA012 = :WAS012 and NFA015 = :WAS015 and NFA016 = :WAS016"
    " and NFA017 is not null and NFA018 is not null";

// The amounts are set to their exact sums; the quantities, Float columns, are added to by the
// database, so that a value is never read back through a driver that rounds it. The row
// condition follows.
inline constexpr const char* kUpdateBalanceRow =
    "update KJSNFA set NFA011 = :NFA011, NFA012 = :NFA012, NFA015 = :NFA015, NFA016 = :NFA016,"
    " NFA017 = NFA017 + :NFA017, NFA018 = NFA018 + :NFA018";
inline constexpr const char* kDeleteBalanceRows = "delete from KJSNFA";

// A balance row: the codes' values follow, each ":NFA00n" or NULL, then the amounts.
inline constexpr const char* kInsertBalanceRow =
    "insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009,"
    " NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values (:NFA001, :NFA002, :NFA003";
inline constexpr const char* kInsertBalanceCodes[6][2] = {
    {", :NFA004", ", NULL"}, {", :NFA005", ", NULL"}, {", :NFA006", ", NULL"},
    {", :NFA007", ", NULL"}, {", :NFA008", ", NULL"}, {", :NFA009", ", NULL"},
};
inline constexpr const char* kInsertBalanceAmounts =
    ", :NFA011, :NFA012, :NFA015, :NFA016, :NFA017, :NFA018)";

// No row: only the columns, to learn whether the ledger's balance rows have others.
inline constexpr const char* kSelectBalanceColumns = "select * from KJSNFA where 1 = 0";

inline constexpr const char* kMarkPosted =
    "update KJSNDA set NDA011 = :NDA011 where NDA001 = :NDA001 and NDA002 = :NDA002";
// Where the ledger has the host's columns for who posted and when.
inline constexpr const char* kMarkPostedBy =
    "update KJSNDA set NDA011 = :NDA011, NDA901 = :NDA901, NDA902 = :NDA902"
    " where NDA001 = :NDA001 and NDA002 = :NDA002";
// Unposted again: nobody has posted it.
inline constexpr const char* kMarkUnpostedBy =
    "update KJSNDA set NDA011 = :NDA011, NDA901 = NULL, NDA902 = NULL"
    " where NDA001 = :NDA001 and NDA002 = :NDA002";

// --- Deleting and reversing --------------------------------------------------------------

inline constexpr const char* kDeleteLines =
    "delete from KJSNDB where NDB001 = :NDB001 and NDB002 = :NDB002";
inline constexpr const char* kDeleteConfirmation =
    "delete from HOSTCONFIRM where CNF001 = :CNF001 and CNF002 = :CNF002";
inline constexpr const char* kDeleteHeader =
    "delete from KJSNDA where NDA001 = :NDA001 and NDA002 = :NDA002";

// The reversing header: the original's columns with a new number, date and maker, the totals
// negated, unposted. Copied in the database, so that NULLs stay NULL.
inline constexpr const char* kInsertReversingHeader =
    "insert into KJSNDA (NDA001, NDA002, NDA003, NDA004, NDA005, NDA006, NDA007, NDA008,"
    " NDA009, NDA010, NDA011, NDA012, NDA013, NDA014, NDA015, NDA016, NDA017, NDA018, NDA019,"
    " NDA020) select NDA001, :NEWNO, :NEWDATE, NDA004, NDA005, NDA006, -NDA007, -NDA008, :MAKER,"
    " NDA010, :UNPOSTED, NDA012, NDA013, NDA014, NDA015, NDA016, NDA017, NDA018, NDA019, NDA020"
    " from KJSNDA where NDA001 = :NDA001 and NDA002 = :NDA002";
// One reversing line: the original line with the amounts and the quantity negated and a
// summary that names the original.
inline constexpr const char* kInsertReversingLine =
    "insert into KJSNDB (NDB001, NDB002, NDB003, NDB004, NDB005, NDB006, NDB007, NDB008,"
    " NDB009, NDB010, NDB011, NDB012, NDB013, NDB014, NDB015, NDB016, NDB017, NDB018, NDB019,"
    " NDB020, NDB021, NDB022, NDB027) select NDB001, :NEWNO, NDB003, :SUMMARY, NDB005, NDB006,"
    " NDB007, NDB008, -NDB009, -NDB010, NDB011, NDB012, NDB013, -NDB014, NDB015, NDB016,"
    " NDB017, NDB018, NDB019, NDB020, NDB021, NDB022, NDB027 from KJSNDB"
    " where NDB001 = :NDB001 and NDB002 = :NDB002 and NDB003 = :NDB003";

// The reversal records the voucher it reverses, where the ledger has the host's columns.
inline constexpr const char* kLinkReversal =
    "update KJSNDA set NDA903 = :NDA903, NDA904 = :NDA904 where NDA001 = :NDA001 and NDA002 = "
    ":NDA002";
inline constexpr const char* kSelectReversalByLink =
    "select NDA001, NDA002 from KJSNDA where NDA903 = :NDA903 and NDA904 = :NDA904"
    " order by NDA001, NDA002";
// Without those columns: a voucher of the original's type with a line whose summary is the
// reversal's mark alone or the mark and a space before the original summary.
inline constexpr const char* kSelectReversalByMark =
    "select distinct NDB001, NDB002 from KJSNDB where NDB001 = :NDB001 and NDB002 <> :NDB002"
    " and (NDB004 = :MARK or NDB004 like :MARKED escape '\\') order by NDB001, NDB002";

// --- The trial balance -------------------------------------------------------------------

// The chart's accounts with their names and directions; the prefix filter may follow.
inline constexpr const char* kSelectTrialAccounts = "select NBA001, NBA004, NBA008 from KJSNBA";
inline constexpr const char* kFilterTrialAccounts = " where NBA001 like :NBA001 escape '\\'";
// The posted amounts by account and period, of the years before a year and of that year's
// periods up to one; the prefix filter and the grouping follow.
inline constexpr const char* kSelectTrialAmounts =
    "select NFA001, NFA002, NFA003, sum(NFA011) AS DEBIT, sum(NFA012) AS CREDIT from KJSNFA"
    " where (NFA002 < :BEFORE or (NFA002 = :NFA002 and NFA003 <= :NFA003))";
inline constexpr const char* kFilterTrialAmounts = " and NFA001 like :NFA001 escape '\\'";
inline constexpr const char* kGroupTrialAmounts = " group by NFA001, NFA002, NFA003";

// --- Numbering the host's own vouchers ---------------------------------------------------

inline constexpr const char* kSelectNumbering =
    "select NUA006, NUA007 from KJSNUA where NUA001 = :NUA001";
// No row: the number column, for its declared width.
inline constexpr const char* kSelectNumberColumn = "select NDA002 from KJSNDA where 1 = 0";
inline constexpr const char* kSelectNumbersUnderStem =
    "select NDA002 from KJSNDA where NDA001 = :NDA001 and NDA002 like :STEM escape '\\'";

}  // namespace ledger::sql
