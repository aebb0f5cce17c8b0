/*
 * Builds the SQL text that creates a ledger in SQLite: one script of tables and indexes, plus
 * separate CREATE TABLE statements for the host's own tables. Those tables are macros because
 * adjacent string literals join at compile time, so the script and the separate constants carry
 * the same text and cannot drift apart. The balance index macros come from data/SqliteForms.h,
 * beside the queries that name them. SQLite refuses an INDEXED BY query whose index is absent, so
 * renaming one, or dropping KJSNBA's primary key behind sqlite_autoindex_KJSNBA_1, breaks those
 * queries. The script holds many statements and needs a caller that steps through them all.
 */
#include "data/SchemaSqlite.h"

#include "data/SqliteForms.h"

namespace data {

// The host's records of closing and reopening periods, in order: the period, CLOSE or REOPEN,
// the user, the local time, the reason of a reopening. Made with the ledger, or on the first
// close of a ledger that another tool made.
#define VOLDA_SQLITE_CLOSE_TABLE    \
  "CREATE TABLE HOSTCLOSE (\n"      \
  "  CLS001 INTEGER NOT NULL,\n"    \
  "  CLS002 varchar(6) NOT NULL,\n" \
  "  CLS003 varchar(6) NOT NULL,\n" \
  "  CLS004 varchar(20),\n"         \
  "  CLS005 varchar(24),\n"         \
  "  CLS006 varchar(255),\n"        \
  "  PRIMARY KEY (CLS001)\n"        \
  ")"

// System parameters by node and key.
#define VOLDA_SQLITE_PARAMETER_TABLE \
  "CREATE TABLE HOSTPARAM (\n"       \
  "  PNODE INTEGER NOT NULL,\n"      \
  "  PKEY VARCHAR(20) NOT NULL,\n"   \
  "  PVALUE VARCHAR(255),\n"         \
  "  PRIMARY KEY (PNODE, PKEY)\n"    \
  ")"

// The host's confirmation records, one per voucher: type and number, the voucher's date, the
// user, the module, the text, when it was confirmed.
#define VOLDA_SQLITE_CONFIRMATION_TABLE \
  "CREATE TABLE HOSTCONFIRM (\n"        \
  "  CNF001 varchar(2) NOT NULL,\n"     \
  "  CNF002 varchar(14) NOT NULL,\n"    \
  "  CNF003 varchar(8),\n"              \
  "  CNF004 varchar(20),\n"             \
  "  CNF005 varchar(20),\n"             \
  "  CNF006 varchar(255),\n"            \
  "  CNF007 varchar(24),\n"             \
  "  PRIMARY KEY (CNF001, CNF002)\n"    \
  ")"

// Columns beyond the keys are nullable or have a default, so that other tools can write a row
// with only the columns they know.
const char* const kSqliteLedgerSchema = R"sql(
-- Chart of accounts.
CREATE TABLE KJSNBA (
  NBA001 varchar(10) NOT NULL PRIMARY KEY,  -- account code
  NBA004 varchar(40),                       -- account name
  NBA007 varchar(1),                        -- account class, '5' = profit and loss
  NBA008 INT DEFAULT(1),                    -- normal balance: 1 debit, -1 credit
  NBA009 varchar(1),
  NBA010 varchar(1),
  NBA012 varchar(1),                        -- department accounting
  NBA013 varchar(1),                        -- foreign-currency accounting
  NBA015 varchar(1),                        -- quantity accounting
  NBA017 varchar(1),                        -- customer accounting
  NBA018 varchar(1),                        -- employee accounting
  NBA019 varchar(1),                        -- supplier accounting
  NBA023 varchar(20),                       -- project item
  NBA030 varchar(1),                        -- takes part in the carry-forward
  NBA031 varchar(10)                        -- current-year profit account
);

-- Account balances by period.
CREATE TABLE KJSNFA (
  NFA001 varchar(10) NOT NULL,  -- account code
  NFA002 varchar(4) NOT NULL,   -- year
  NFA003 varchar(2) NOT NULL,   -- period
  NFA004 varchar(4) DEFAULT(''),   -- currency
  NFA005 varchar(8) DEFAULT(''),   -- employee
  NFA006 varchar(6) DEFAULT(''),   -- department
  NFA007 varchar(10) DEFAULT(''),  -- customer
  NFA008 varchar(10) DEFAULT(''),  -- supplier
  NFA009 varchar(20) DEFAULT(''),  -- project
  NFA011 NUMERIC(14,4) DEFAULT(0),  -- debit, local currency
  NFA012 NUMERIC(14,4) DEFAULT(0),  -- credit, local currency
  NFA015 NUMERIC(14,4) DEFAULT(0),  -- debit, the row's currency
  NFA016 NUMERIC(14,4) DEFAULT(0),  -- credit, the row's currency
  NFA017 Float DEFAULT(0),          -- debit quantity
  NFA018 Float DEFAULT(0)           -- credit quantity
);
-- A period's rows, account by account; posting finds a group's row in a period by the whole
-- key.
CREATE INDEX IX_KJSNFA_PERIOD ON KJSNFA (NFA002, NFA003, NFA001, NFA004, NFA005, NFA006, NFA007,
  NFA008, NFA009);
-- The indexes of the balance query and of the check before it, beside the forms that walk them.
)sql" VOLDA_SQLITE_INDEX_YEARGROUPS ";\n" VOLDA_SQLITE_INDEX_NULLS R"sql(;

-- Voucher types.
CREATE TABLE KJSNUA (
  NUA001 varchar(2) NOT NULL PRIMARY KEY,  -- type code
  NUA002 varchar(20),                      -- type name
  NUA006 varchar(2),                       -- numbering mode, '7' = manual
  NUA007 varchar(8),                       -- number prefix
  NUA016 varchar(1)                        -- 'T' = the default type
);

-- Accounting periods.
CREATE TABLE KJSNAB (
  NAB001 varchar(4) NOT NULL,  -- year
  NAB002 varchar(2) NOT NULL,  -- period
  NAB003 varchar(8),           -- first date, YYYYMMDD
  NAB004 varchar(8),           -- last date, YYYYMMDD
  PRIMARY KEY (NAB001, NAB002)
);

-- Voucher headers.
CREATE TABLE KJSNDA (
  NDA001 varchar(2) NOT NULL,   -- voucher type
  NDA002 varchar(14) NOT NULL,  -- voucher number
  NDA003 varchar(8),            -- voucher date, YYYYMMDD
  NDA004 INT DEFAULT(0),
  NDA005 varchar(20) DEFAULT(''),
  NDA006 varchar(20) DEFAULT(''),
  NDA007 NUMERIC(14,4) DEFAULT(0),  -- debit total
  NDA008 NUMERIC(14,4) DEFAULT(0),  -- credit total
  NDA009 varchar(20) DEFAULT(''),   -- user who made it
  NDA010 varchar(20) DEFAULT(''),
  NDA011 varchar(1) DEFAULT('F'),   -- 'T' = posted (记账); any other value is unposted
  NDA012 varchar(20) DEFAULT(''),
  NDA013 varchar(1) DEFAULT('F'),
  NDA014 varchar(20) DEFAULT(''),
  NDA015 varchar(1) DEFAULT(''),
  NDA016 varchar(20) DEFAULT(''),
  NDA017 varchar(20) DEFAULT(''),
  NDA018 varchar(1) DEFAULT('F'),
  NDA019 varchar(1) DEFAULT('F'),
  NDA020 varchar(1) DEFAULT(''),
  NDA901 varchar(20),           -- the host's: who posted the voucher
  NDA902 varchar(8),            -- the host's: the day it was posted, YYYYMMDD
  NDA903 varchar(2),            -- the host's: a reversal's original, its type
  NDA904 varchar(14),           -- the host's: a reversal's original, its number
  PRIMARY KEY (NDA001, NDA002)
);

-- Voucher lines, typed like the carry-forward's working lines.
CREATE TABLE KJSNDB (
  NDB001 varchar(2) NOT NULL,   -- voucher type
  NDB002 varchar(14) NOT NULL,  -- voucher number
  NDB003 varchar(3) NOT NULL,   -- line number
  NDB004 varchar(255),          -- summary
  NDB005 varchar(10),           -- account
  NDB006 INT NULL DEFAULT(0),   -- direction: 1 debit, -1 credit
  NDB007 varchar(4),            -- currency
  NDB008 NUMERIC(8,4) NULL DEFAULT(0),   -- exchange rate
  NDB009 NUMERIC(14,4) NULL DEFAULT(0),  -- amount in the line's currency
  NDB010 NUMERIC(14,4) NULL DEFAULT(0),  -- amount in local currency
  NDB011 varchar(6),            -- department
  NDB012 varchar(10),           -- customer
  NDB013 varchar(10),           -- supplier
  NDB014 Float NULL DEFAULT(0),  -- quantity
  NDB015 Float NULL DEFAULT(0),  -- unit price
  NDB016 varchar(20),           -- project
  NDB017 varchar(3),
  NDB018 varchar(14),
  NDB019 varchar(1),
  NDB020 varchar(1),
  NDB021 varchar(4),
  NDB022 varchar(72),
  NDB027 varchar(8),            -- employee
  PRIMARY KEY (NDB001, NDB002, NDB003)
);

)sql" VOLDA_SQLITE_PARAMETER_TABLE ";\n" VOLDA_SQLITE_CONFIRMATION_TABLE
                                        ";\n" VOLDA_SQLITE_CLOSE_TABLE ";\n";

// The macro has no closing semicolon: the script above adds its own between statements, and here
// the text stands as a single statement. It has no IF NOT EXISTS, so running it where HOSTPARAM
// already exists is an error; the table must be known to be absent first. The key is the pair:
// nodes 1 and 2 may each hold the same PKEY, while a second row for node 1 with that PKEY is
// refused.
const char* const kSqliteParameterTable = VOLDA_SQLITE_PARAMETER_TABLE;
// The key joins type and number, so a plain INSERT of a second confirmation for the same voucher
// fails, while the same number under another type is accepted. NOT NULL is spelled out on both key
// columns because SQLite otherwise lets NULL into such a primary key and counts NULLs as distinct,
// which would let duplicates in. The varchar lengths limit nothing in SQLite itself: a
// 15-character number would be stored whole in CNF002, so a length check has to come before the
// write.
const char* const kSqliteConfirmationTable = VOLDA_SQLITE_CONFIRMATION_TABLE;
// CLS001 is a single-column key declared exactly INTEGER, which makes it SQLite's rowid: no
// separate index is built, and an INSERT that leaves it out gets one more than the largest
// present, so 4 follows 1, 2 and 3. Declaring it INT, as the PostgreSQL table does, would lose
// this. Without AUTOINCREMENT, deleting the last row frees its number for the next. The period is
// outside the key, so one period can be closed, reopened and closed again, each as its own row.
const char* const kSqliteCloseRecordTable = VOLDA_SQLITE_CLOSE_TABLE;

}  // namespace data
