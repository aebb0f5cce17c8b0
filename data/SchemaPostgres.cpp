#include "data/SchemaPostgres.h"

namespace data {

// The host's records of closing and reopening periods, in order (as in the SQLite schema).
const char* const kPostgresCloseRecordTable = R"sql(CREATE TABLE HOSTCLOSE (
  CLS001 INT NOT NULL,
  CLS002 varchar(6) NOT NULL,
  CLS003 varchar(6) NOT NULL,
  CLS004 varchar(20) NULL,
  CLS005 varchar(24) NULL,
  CLS006 varchar(255) NULL,
  CONSTRAINT PK_HOSTCLOSE PRIMARY KEY (CLS001)
))sql";

// System parameters by node and key.
const char* const kPostgresParameterTable = R"sql(CREATE TABLE HOSTPARAM (
  PNODE INT NOT NULL,
  PKEY varchar(20) NOT NULL,
  PVALUE varchar(255) NULL,
  CONSTRAINT PK_HOSTPARAM PRIMARY KEY (PNODE, PKEY)
))sql";

// The host's confirmation records, one per voucher.
const char* const kPostgresConfirmationTable = R"sql(CREATE TABLE HOSTCONFIRM (
  CNF001 varchar(2) NOT NULL,
  CNF002 varchar(14) NOT NULL,
  CNF003 varchar(8) NULL,
  CNF004 varchar(20) NULL,
  CNF005 varchar(20) NULL,
  CNF006 varchar(255) NULL,
  CNF007 varchar(24) NULL,
  CONSTRAINT PK_HOSTCONFIRM PRIMARY KEY (CNF001, CNF002)
))sql";

// Columns beyond the keys are nullable or have a default, so that other tools can write a row
// with only the columns they know. Names are not quoted: PostgreSQL keeps them in lower case
// and finds them in any case. The database's encoding is UTF-8 and texts compare as stored
// (the C collation), as on the embedded ledger; a varchar(n) holds n characters there.
const std::vector<std::string>& PostgresLedgerSchema() {
  static const std::vector<std::string> statements = {
      // Chart of accounts.
      R"sql(CREATE TABLE KJSNBA (
  NBA001 varchar(10) NOT NULL,
  NBA004 varchar(40) NULL,
  NBA007 varchar(1) NULL,
  NBA008 INT NULL DEFAULT(1),
  NBA009 varchar(1) NULL,
  NBA010 varchar(1) NULL,
  NBA012 varchar(1) NULL,
  NBA013 varchar(1) NULL,
  NBA015 varchar(1) NULL,
  NBA017 varchar(1) NULL,
  NBA018 varchar(1) NULL,
  NBA019 varchar(1) NULL,
  NBA023 varchar(20) NULL,
  NBA030 varchar(1) NULL,
  NBA031 varchar(10) NULL,
  CONSTRAINT PK_KJSNBA PRIMARY KEY (NBA001)
))sql",
      // Account balances by period.
      R"sql(CREATE TABLE KJSNFA (
  NFA001 varchar(10) NOT NULL,
  NFA002 varchar(4) NOT NULL,
  NFA003 varchar(2) NOT NULL,
  NFA004 varchar(4) NULL DEFAULT(''),
  NFA005 varchar(8) NULL DEFAULT(''),
  NFA006 varchar(6) NULL DEFAULT(''),
  NFA007 varchar(10) NULL DEFAULT(''),
  NFA008 varchar(10) NULL DEFAULT(''),
  NFA009 varchar(20) NULL DEFAULT(''),
  NFA011 NUMERIC(14,4) NULL DEFAULT(0),
  NFA012 NUMERIC(14,4) NULL DEFAULT(0),
  NFA015 NUMERIC(14,4) NULL DEFAULT(0),
  NFA016 NUMERIC(14,4) NULL DEFAULT(0),
  NFA017 Float NULL DEFAULT(0),
  NFA018 Float NULL DEFAULT(0)
))sql",
      // A period's balance rows account by account, and a group's row by its whole key, as
      // posting reads and writes them.
      "CREATE INDEX IX_KJSNFA_PERIOD ON KJSNFA (NFA002, NFA003, NFA001, NFA004, NFA005, NFA006,"
      " NFA007, NFA008, NFA009)",
      // The period range of the balance query, on the period key as the query forms it: the
      // closed year's rows only.
      "CREATE INDEX IX_KJSNFA_PERIODKEY ON KJSNFA ((NFA002 || NFA003))",
      // Voucher types.
      R"sql(CREATE TABLE KJSNUA (
  NUA001 varchar(2) NOT NULL,
  NUA002 varchar(20) NULL,
  NUA006 varchar(2) NULL,
  NUA007 varchar(8) NULL,
  NUA016 varchar(1) NULL,
  CONSTRAINT PK_KJSNUA PRIMARY KEY (NUA001)
))sql",
      // Accounting periods.
      R"sql(CREATE TABLE KJSNAB (
  NAB001 varchar(4) NOT NULL,
  NAB002 varchar(2) NOT NULL,
  NAB003 varchar(8) NULL,
  NAB004 varchar(8) NULL,
  CONSTRAINT PK_KJSNAB PRIMARY KEY (NAB001, NAB002)
))sql",
      // Voucher headers; the key keeps two workstations from taking one number.
      R"sql(CREATE TABLE KJSNDA (
  NDA001 varchar(2) NOT NULL,
  NDA002 varchar(14) NOT NULL,
  NDA003 varchar(8) NULL,
  NDA004 INT NULL DEFAULT(0),
  NDA005 varchar(20) NULL DEFAULT(''),
  NDA006 varchar(20) NULL DEFAULT(''),
  NDA007 NUMERIC(14,4) NULL DEFAULT(0),
  NDA008 NUMERIC(14,4) NULL DEFAULT(0),
  NDA009 varchar(20) NULL DEFAULT(''),
  NDA010 varchar(20) NULL DEFAULT(''),
  NDA011 varchar(1) NULL DEFAULT('F'),
  NDA012 varchar(20) NULL DEFAULT(''),
  NDA013 varchar(1) NULL DEFAULT('F'),
  NDA014 varchar(20) NULL DEFAULT(''),
  NDA015 varchar(1) NULL DEFAULT(''),
  NDA016 varchar(20) NULL DEFAULT(''),
  NDA017 varchar(20) NULL DEFAULT(''),
  NDA018 varchar(1) NULL DEFAULT('F'),
  NDA019 varchar(1) NULL DEFAULT('F'),
  NDA020 varchar(1) NULL DEFAULT(''),
  NDA901 varchar(20) NULL,
  NDA902 varchar(8) NULL,
  NDA903 varchar(2) NULL,
  NDA904 varchar(14) NULL,
  CONSTRAINT PK_KJSNDA PRIMARY KEY (NDA001, NDA002)
))sql",
      // Voucher lines, typed like the carry-forward's working lines.
      R"sql(CREATE TABLE KJSNDB (
  NDB001 varchar(2) NOT NULL,
  NDB002 varchar(14) NOT NULL,
  NDB003 varchar(3) NOT NULL,
  NDB004 varchar(255) NULL,
  NDB005 varchar(10) NULL,
  NDB006 INT NULL DEFAULT(0),
  NDB007 varchar(4) NULL,
  NDB008 NUMERIC(8,4) NULL DEFAULT(0),
  NDB009 NUMERIC(14,4) NULL DEFAULT(0),
  NDB010 NUMERIC(14,4) NULL DEFAULT(0),
  NDB011 varchar(6) NULL,
  NDB012 varchar(10) NULL,
  NDB013 varchar(10) NULL,
  NDB014 Float NULL DEFAULT(0),
  NDB015 Float NULL DEFAULT(0),
  NDB016 varchar(20) NULL,
  NDB017 varchar(3) NULL,
  NDB018 varchar(14) NULL,
  NDB019 varchar(1) NULL,
  NDB020 varchar(1) NULL,
  NDB021 varchar(4) NULL,
  NDB022 varchar(72) NULL,
  NDB027 varchar(8) NULL,
  CONSTRAINT PK_KJSNDB PRIMARY KEY (NDB001, NDB002, NDB003)
))sql",
      // System parameters by node and key.
      kPostgresParameterTable,
      // The host's confirmation records, one per voucher.
      kPostgresConfirmationTable,
      // The host's records of closing and reopening periods.
      kPostgresCloseRecordTable,
  };
  return statements;
}

}  // namespace data
