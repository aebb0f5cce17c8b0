// Driver diagnostics become the gateway's exceptions by SQLSTATE and by the product's own
// error number, so that the generation's retry and the busy handling work as on SQLite; the
// products are told apart by the driver's name for them; the drop-if-exists batch reaches
// SQL Server in the form that finds a temporary table.
#include <gtest/gtest.h>

#include <functional>

#include "host/Errors.h"
#include "sql/OdbcDialect.h"
#include "sql/OdbcErrors.h"

namespace odbctest {
namespace {

using sqldb::OdbcDiagnostic;
using sqldb::OdbcProduct;
using sqldb::RaiseOdbcError;

// The outcomes that Classify tells apart. Db is the general one: a DbError for which no narrower
// type was raised.
enum class Raised { Db, Duplicate, Busy, Truncation, Overflow };

Raised Classify(const std::vector<OdbcDiagnostic>& diagnostics, OdbcProduct product,
                std::string* state = nullptr) {
  try {
    // The general DbError is caught last, because a handler for it placed higher up would also
    // take every type derived from it.
    RaiseOdbcError(diagnostics, product, "in statement: x");
  } catch (const host::DuplicateKeyError&) {
    return Raised::Duplicate;
  } catch (const host::BusyError&) {
    return Raised::Busy;
  } catch (const host::TruncationError&) {
    return Raised::Truncation;
  } catch (const host::NumericOverflowError&) {
    return Raised::Overflow;
  } catch (const host::DbError& error) {
    // Only this branch fills the state; for the narrower types the caller's string stays as it
    // was.
    if (state) *state = error.state();
    return Raised::Db;
  }
  // Reached only when RaiseOdbcError returns instead of throwing. ADD_FAILURE records the failure
  // without leaving the function, so a value must still be returned; the test has failed whatever
  // that value is.
  ADD_FAILURE() << "nothing raised";
  return Raised::Db;
}

struct ErrorCase {
  // Becomes the test's name, so two rows must still differ after each character that is not a
  // letter or digit has turned into '_'.
  const char* what;
  OdbcProduct product;
  // The records in the order the driver would hand them over; one that only accompanies the error
  // may follow it.
  std::vector<OdbcDiagnostic> diagnostics;
  Raised raised;
};

class ErrorMapping : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorMapping, RaisesTheGatewaysException) {
  EXPECT_EQ(Classify(GetParam().diagnostics, GetParam().product), GetParam().raised);
}

const OdbcProduct kServer = OdbcProduct::SqlServer;
const OdbcProduct kSqlite = OdbcProduct::Sqlite;
// A record of the warning class 01 that comes along with the real error. It must not decide the
// exception: in the "primary key" row the record 23000/2627 does, and the result is Duplicate.
const OdbcDiagnostic kTerminated{"01000", 3621, "The statement has been terminated."};

// The state alone is often too coarse, so rows share a state and differ in the native number or
// the product. 23000 with 2627 is Duplicate but with 547 plain Db; HY000 with 5 is Busy from
// SQLite but plain Db from SQL Server.
INSTANTIATE_TEST_SUITE_P(
    Diagnostics, ErrorMapping,
    ::testing::Values(
        ErrorCase{
            "primary key",
            kServer,
            {{"23000", 2627, "Violation of PRIMARY KEY constraint 'PK_KJSNDA'."}, kTerminated},
            Raised::Duplicate},
        ErrorCase{"unique index",
                  kServer,
                  {{"23000", 2601, "Cannot insert duplicate key row"}},
                  Raised::Duplicate},
        // Another integrity error is no duplicate: a retry would not help.
        ErrorCase{"foreign key", kServer, {{"23000", 547, "conflicted with"}}, Raised::Db},
        ErrorCase{"deadlock victim", kServer, {{"40001", 1205, "deadlocked"}}, Raised::Busy},
        ErrorCase{
            "lock timeout", kServer, {{"HY000", 1222, "Lock request time out"}}, Raised::Busy},
        ErrorCase{
            "query timeout", OdbcProduct::Other, {{"HYT00", 0, "Timeout expired"}}, Raised::Busy},
        ErrorCase{"truncation",
                  kServer,
                  {{"22001", 8152, "would be truncated"}, kTerminated},
                  Raised::Truncation},
        ErrorCase{"overflow", kServer, {{"22003", 8115, "Arithmetic overflow"}}, Raised::Overflow},
        ErrorCase{"sqlite unique",
                  kSqlite,
                  {{"HY000", 19, "UNIQUE constraint failed: KJSNDA.NDA001"}},
                  Raised::Duplicate},
        ErrorCase{
            "sqlite not null", kSqlite, {{"HY000", 19, "NOT NULL constraint failed"}}, Raised::Db},
        ErrorCase{"sqlite busy", kSqlite, {{"HY000", 5, "database is locked"}}, Raised::Busy},
        // SQLite's numbers mean nothing from SQL Server, and the other way round.
        ErrorCase{"server 5", kServer, {{"HY000", 5, "x"}}, Raised::Db},
        ErrorCase{"sqlite 2627", kSqlite, {{"HY000", 2627, "x"}}, Raised::Db}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and '_' in the name of a parameterised test:
      // "primary key" becomes "primary_key". The cast to unsigned char in the loop is needed
      // because isalnum is undefined for negative char values.
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(OdbcErrors, TheMessageCarriesEveryRecordItsCodesAndNoSecret) {
  try {
    // The two records test two things at once: which one gives the exception its state, and
    // whether a password is masked that stands behind PWD= in the driver's own text. Here "xyz"
    // differs from the password handed over as the last argument, so only its key can give it
    // away.
    RaiseOdbcError({{"01000", 0, "Can't open lib"}, {"IM002", 0, "Data source PWD=xyz not found"}},
                   OdbcProduct::Other, "(connecting to DSN=x;PWD=***)", "s3cr3t");
    FAIL() << "nothing raised";
  } catch (const host::DbError& error) {
    const std::string message = error.what();
    // The warning that came first does not stand for the error.
    EXPECT_EQ(error.state(), "IM002");
    // The warning does not set the state, yet its text and codes stay in the message, since it may
    // hold the actual cause.
    EXPECT_NE(message.find("Can't open lib [SQLSTATE 01000, native error 0]"), std::string::npos)
        << message;
    EXPECT_NE(message.find("[SQLSTATE IM002"), std::string::npos) << message;
    // The context arrives already masked and has to come through unchanged.
    EXPECT_NE(message.find("connecting to DSN=x;PWD=***"), std::string::npos) << message;
    EXPECT_EQ(message.find("xyz"), std::string::npos) << message;
  }
  try {
    // No PWD= stands before the password here, so masking by key cannot find it. It can be removed
    // only because the caller passes the password itself as the last argument.
    RaiseOdbcError({{"28000", 18456, "Login failed; tried s3cr3t"}}, OdbcProduct::SqlServer, "",
                   "s3cr3t");
    FAIL() << "nothing raised";
  } catch (const host::DbError& error) {
    EXPECT_EQ(std::string(error.what()).find("s3cr3t"), std::string::npos) << error.what();
  }
}

TEST(OdbcErrors, ALostConnectionSaysSo) {
  std::string state;
  // A lost connection has no exception type of its own; callers know it by the state, which is
  // kept as the driver gave it.
  EXPECT_EQ(Classify({{"08S01", 0, "Communication link failure"}}, kServer, &state), Raised::Db);
  EXPECT_EQ(state, "08S01");
  try {
    // Raised a second time because Classify hands back only the kind and the state, not the
    // message.
    RaiseOdbcError({{"08S01", 0, "Communication link failure"}}, kServer, "");
  } catch (const host::DbError& error) {
    EXPECT_NE(std::string(error.what()).find("connection to the database failed or was lost"),
              std::string::npos);
  }
}

TEST(OdbcDialect, TheDriversNameTellsTheProduct) {
  using sqldb::ProductOfDbmsName;
  EXPECT_EQ(ProductOfDbmsName("Microsoft SQL Server"), OdbcProduct::SqlServer);
  EXPECT_EQ(ProductOfDbmsName("SQLite"), OdbcProduct::Sqlite);
  EXPECT_EQ(ProductOfDbmsName("PostgreSQL"), OdbcProduct::Postgres);
  // A name that is not known gives Other, for which no product's own error numbers or states are
  // read.
  EXPECT_EQ(ProductOfDbmsName("Oracle"), OdbcProduct::Other);
}

// PostgreSQL's errors by the SQLSTATE that psqlODBC passes on.
TEST(OdbcErrors, PostgresStatesAreToldApart) {
  // The native number is 7 for every state, so only the SQLSTATE can tell these errors apart.
  const auto raised = [](const char* state) {
    return Classify({{state, 7, "ERROR: ..."}}, OdbcProduct::Postgres, nullptr);
  };
  // A unique violation is the duplicate key; a deadlock (40P01) and a lock that is not available
  // (55P03) both count as busy. An undefined table (42P01) has no narrower type and stays a plain
  // DbError.
  EXPECT_EQ(raised("23505"), Raised::Duplicate);
  EXPECT_EQ(raised("40P01"), Raised::Busy);
  EXPECT_EQ(raised("55P03"), Raised::Busy);
  EXPECT_EQ(raised("22001"), Raised::Truncation);
  EXPECT_EQ(raised("22003"), Raised::Overflow);
  EXPECT_EQ(raised("42P01"), Raised::Db);
  // Another product's state of that number means something else.
  EXPECT_EQ(Classify({{"23505", 7, "x"}}, OdbcProduct::Other, nullptr), Raised::Db);
}

TEST(OdbcErrors, AConnectionThatPostgresEndedIsLost) {
  EXPECT_TRUE(sqldb::IsConnectionLost({{"57P01", 108, "FATAL: terminating connection"}}));
  EXPECT_TRUE(sqldb::IsConnectionLost({{"08S01", 0, "Communication link failure"}}));
  // 57014 shares its class 57 with 57P01, so the first two characters cannot decide. It ends one
  // statement, while the connection remains usable.
  EXPECT_FALSE(sqldb::IsConnectionLost({{"57014", 1, "canceling statement"}}));
}

TEST(OdbcDialect, PostgresColumnTypesReadAsDeclared) {
  using sqldb::PostgresDeclaredType;
  // The type's name is translated and the length in parentheses kept. "character" is also the
  // beginning of "character varying", so the two must be told apart before either is shortened.
  EXPECT_EQ(PostgresDeclaredType("character varying(14)"), "varchar(14)");
  EXPECT_EQ(PostgresDeclaredType("character(8)"), "char(8)");
  EXPECT_EQ(PostgresDeclaredType("numeric(14,4)"), "numeric(14,4)");
  EXPECT_EQ(PostgresDeclaredType("integer"), "int");
  EXPECT_EQ(PostgresDeclaredType("double precision"), "float");
  EXPECT_EQ(PostgresDeclaredType("bigint"), "bigint");
  // A type without a translation comes back exactly as given, like "bigint" above.
  EXPECT_EQ(PostgresDeclaredType("timestamp without time zone"), "timestamp without time zone");
}

TEST(OdbcDialect, PsqlodbcIsToldWhatTheBackendNeeds) {
  using sqldb::NamesPostgresDriver;
  using sqldb::WithPostgresDriverDefaults;
  // The driver can be named by the path of its library or by its registered name in braces; both
  // must be recognised.
  EXPECT_TRUE(NamesPostgresDriver("DRIVER=/usr/lib/x86_64-linux-gnu/odbc/psqlodbca.so;Port=5"));
  EXPECT_TRUE(NamesPostgresDriver("Driver={PostgreSQL Unicode};Servername=db"));
  // A data source's name does not reveal its driver, so the text alone gives no yes here.
  EXPECT_FALSE(NamesPostgresDriver("DSN=ledger"));
  EXPECT_FALSE(NamesPostgresDriver("DRIVER={ODBC Driver 18 for SQL Server}"));
  // Missing attributes are appended at the end and the given text stays untouched. Keys compare
  // without regard to case: the lower-case "protocol" in the next check keeps a second Protocol
  // from being added.
  EXPECT_EQ(WithPostgresDriverDefaults("Driver={PostgreSQL ANSI};Servername=db"),
            "Driver={PostgreSQL ANSI};Servername=db;Protocol=7.4-0;CommLog=0;Debug=0");
  // What the text says itself stays.
  EXPECT_EQ(WithPostgresDriverDefaults("DSN=x;protocol=7.4-2;CommLog=1;Debug=0"),
            "DSN=x;protocol=7.4-2;CommLog=1;Debug=0");
}

TEST(OdbcDialect, SqlServerLooksForTheWorkingTableInTempdb) {
  using sqldb::SqlServerDropIfExists;
  // SQL Server keeps temporary tables in tempdb, so the current database's sysobjects does not
  // list #TMPNDB and the batch as written would never drop it. The rewritten form also leaves out
  // the owner and the brackets.
  EXPECT_EQ(SqlServerDropIfExists(
                " if exists (select * from dbo.sysobjects  where id = "
                "object_id(N'[dbo].[#TMPNDB]') and OBJECTPROPERTY(id, N'IsUserTable') = 1)  drop "
                "table [dbo].[#TMPNDB] "),
            "if object_id(N'tempdb..#TMPNDB', N'U') is not null drop table #TMPNDB");
  // A permanent table is found where the batch looks: it goes to the server as written.
  EXPECT_EQ(SqlServerDropIfExists(
                "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[KJSX]') "
                "and OBJECTPROPERTY(id, N'IsUserTable') = 1) drop table [dbo].[KJSX]"),
            std::nullopt);
  // A plain drop has no existence check to rewrite. As above, nullopt tells the caller to send the
  // statement unchanged.
  EXPECT_EQ(SqlServerDropIfExists("Drop Table #TMPNDB"), std::nullopt);
}

}  // namespace
}  // namespace odbctest
