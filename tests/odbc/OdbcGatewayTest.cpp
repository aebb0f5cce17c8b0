// The ODBC backend through a real driver manager and driver (unixODBC, the SQLite ODBC
// driver): values bound with their types, result fields typed as on the embedded backend,
// the same write checks, transactions, and driver errors that say what failed.
#include <gtest/gtest.h>

#include <functional>

#include "data/Statements.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "odbc/OdbcFixture.h"

namespace odbctest {
namespace {

// The kind of the value stands before it, so that the number 1 and the text '1' do not compare
// equal.
std::string Show(const host::DbValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return "NULL";
  if (auto text = std::get_if<std::string>(&value)) return "text '" + *text + "'";
  if (auto whole = std::get_if<std::int64_t>(&value)) return "int " + std::to_string(*whole);
  // Reals are compared at six decimals: 0.3 and 0.30000000000000004 both show as 0.300000. A test
  // that needs the exact bits must compare the double itself.
  return "real " + host::RoundDecimalText(std::to_string(std::get<double>(value)), 6);
}

// Every field and every value of a result, as one text to compare.
std::string Result(host::Gateway& gateway, const host::SqlStatement& select) {
  // Fields are listed before the first next(), so names, types and sizes must be known from the
  // open cursor alone. They are part of the text: two results with equal rows still differ when a
  // field's reported size does.
  auto cursor = gateway.query(select.text, select.params);
  std::string out;
  for (const auto& field : cursor->fields())
    out += field.name + ":" + std::to_string(static_cast<int>(field.type)) + ":" +
           std::to_string(field.dataSize) + " ";
  out += "\n";
  while (cursor->next()) {
    for (std::size_t c = 0; c < cursor->fields().size(); ++c)
      out += Show(cursor->value(c)) + (c + 1 < cursor->fields().size() ? " | " : "\n");
  }
  return out;
}

struct BindCase {
  // Joined into the SQL text, since a column's name cannot be bound as a parameter.
  const char* column;
  host::ParamValue value;
};

TEST_F(OdbcLedgerTest, BoundValuesLandAsTheEmbeddedBackendStoresThem) {
  native_->execute(
      "create table TYPED (K varchar(4) NOT NULL PRIMARY KEY, T varchar(10), I INT, F Float, N "
      "NUMERIC(14,4))");
  // The index of a case becomes part of its row's key. The empty text must stay second, because
  // the check after the loop reads it back as row 'o1'.
  const std::vector<BindCase> cases = {{"T", std::string("中文")},
                                       {"T", std::string()},
                                       {"T", 12},
                                       {"I", 42},
                                       {"I", std::string("7")},
                                       {"I", 2.9},
                                       {"F", 2.5},
                                       {"F", -1234.125},
                                       {"N", 1234.56785},
                                       {"N", 1500},
                                       {"N", std::string("0.5")},
                                       {"N", -0.00005}};
  // No expected values are listed: what the embedded backend stores for the same value is the
  // expectation.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const BindCase& c = cases[i];
    const std::string insert =
        std::string("insert into TYPED (K, ") + c.column + ") values (:K, :V)";
    // Both rows go into the same table, so the prefixes 'o' and 'n' keep their keys apart. With an
    // index of up to three digits the key still fits varchar(4).
    odbc_->execute(insert, {"o" + std::to_string(i), c.value});
    native_->execute(insert, {"n" + std::to_string(i), c.value});
    // typeof gives SQLite's storage class and quote the literal, so a stored 42 reads "integer:42"
    // but the text "text:'42'". Both rows are read through the native gateway, so that a
    // conversion while fetching through ODBC cannot hide a difference in what was stored.
    const std::string stored = std::string("select typeof(") + c.column + ") || ':' || quote(" +
                               c.column + ") from TYPED where K = :K";
    EXPECT_EQ(Show(Scalar(stored, {"o" + std::to_string(i)})),
              Show(Scalar(stored, {"n" + std::to_string(i)})))
        << "case " << i << " into " << c.column;
  }
  // An empty text is a text, never NULL.
  EXPECT_EQ(Show(Scalar("select typeof(T) || ':' || quote(T) from TYPED where K = 'o1'")),
            "text 'text:'''");
}

TEST_F(OdbcLedgerTest, ResultFieldsAreTypedAsOnTheEmbeddedBackend) {
  // The number has 14 characters, the full width that the voucher numbering query below reports
  // on.
  native_->execute(
      "insert into KJSNDA (NDA001, NDA002, NDA003, NDA007) values ('02', "
      "'20040100000007', '20040131', 12.5)");
  native_->execute(
      "insert into KJSNUA (NUA001, NUA002, NUA006, NUA016) values ('02', '转账', "
      "'2', 'T')");
  native_->execute(
      "insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA030, NBA031) "
      "values ('5101', '收入', '5', -1, '2', 'F', 'T', '3131')");
  native_->execute(
      "insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA011, NFA012, NFA017) values "
      "('5101', '2004', '01', 'RMB', 0.1, 100.2, 3)");
  // The values follow the order of the insert's placeholders, so a change to kInsertWorkLine must
  // be repeated here. Text, whole numbers and reals are mixed on purpose to give the result fields
  // different types.
  const host::ParamRow line = {"02",   "20040100000007",
                               "001",  "摘要",
                               "5101", -1,
                               "RMB",  1.0,
                               100.1,  100.1,
                               "",     "",
                               "",     2.0,
                               50.05,  "",
                               "",     "",
                               "F",    "R",
                               "",     "",
                               "",     "1"};
  // Each gateway drops, creates and fills the working table itself, so that kSelectWorkLines finds
  // the same single line through either. The cast gives both elements of the braced list one
  // pointer type.
  for (host::Gateway* gateway : {native_.get(), static_cast<host::Gateway*>(odbc_.get())}) {
    gateway->execute(data::kDropWorkTableIfExists);
    gateway->execute(data::kCreateWorkTable);
    gateway->execute(data::kInsertWorkLine, line);
  }
  // The select for type '99' matches no voucher, and max() then yields a single NULL: the field's
  // type and size cannot be taken from a value. The last select does the same for a count,
  // literals and an expression, which are not plain columns with a declared type.
  const std::vector<host::SqlStatement> selects = {
      // What the voucher numbering reads: MAXNO must report varchar(14) as 15.
      {"select MAXNO = max(NDA002) from KJSNDA where NDA002 like :STEM escape '\\' and "
       "NDA001=:NDA001",
       {"200401%", "02"}},
      {"select MAXNO = max(NDA002) from KJSNDA where NDA001=:NDA001", {"99"}},
      {"select * from KJSNDA"},
      host::GenStartEndSQL(data::kSelectBalances, "NFA002+NFA003", "200401", "200412") +
          data::kGroupBalances + data::kHavingBalances,
      {data::kSelectWorkLines, {"02", "20040100000007"}},
      {data::kSelectAccountList},
      {data::kSelectDefaultVoucherType},
      {data::kMainQuery},
      {"select count(*) AS N, 'ab' AS T, 1.5 AS R, NFA002+NFA003 AS PK from KJSNFA group by "
       "NFA002, NFA003"}};
  for (const auto& select : selects)
    EXPECT_EQ(Result(*odbc_, select), Result(*native_, select)) << select.text;
}

// A value the column cannot take is refused as SQL Server refuses it, before it is written.
TEST_F(OdbcLedgerTest, WriteChecksAreTheEmbeddedBackends) {
  // EXPECT_THROW needs the exception's type at compile time, so each row brings its own check as a
  // function that receives the insert to run.
  struct Refused {
    const char* statement;
    host::ParamRow values;
    std::function<void(const std::function<void()>&)> expect;
  };
  // One row for each kind of refusal: a text too long for its column ('020' where '02' fits), a
  // number too large, and a text that is no number. EXPECT_THROW also accepts types derived from
  // the one named.
  const std::vector<Refused> cases = {
      {"insert into KJSNDA (NDA001, NDA002) values (:A, :B)",
       {"020", "1"},
       [](auto run) { EXPECT_THROW(run(), host::TruncationError); }},
      {"insert into KJSNDB (NDB001, NDB002, NDB003, NDB008) values (:A, :B, :C, :D)",
       {"02", "1", "001", 12345.5},
       [](auto run) { EXPECT_THROW(run(), host::NumericOverflowError); }},
      {"insert into KJSNDA (NDA001, NDA002, NDA004) values (:A, :B, :C)",
       {"02", "1", "x"},
       [](auto run) { EXPECT_THROW(run(), host::DbError); }}};
  for (const Refused& c : cases) {
    // The checks stand in the table above, so a failure would point there without saying which row
    // ran; the trace adds the statement.
    SCOPED_TRACE(c.statement);
    c.expect([&] { odbc_->execute(c.statement, c.values); });
    c.expect([&] { native_->execute(c.statement, c.values); });
  }
  // The kind is checked first because std::get throws on any other alternative.
  EXPECT_TRUE(std::holds_alternative<std::int64_t>(Scalar("select count(*) from KJSNDA")));
  // Two of the inserts aim at KJSNDA and each ran through both gateways; none of these four
  // attempts may leave a row behind.
  EXPECT_EQ(std::get<std::int64_t>(Scalar("select count(*) from KJSNDA")), 0);
}

TEST_F(OdbcLedgerTest, AFailingStatementSaysWhatFailedAndWhere) {
  try {
    odbc_->execute("insert into NOSUCH (A) values (:A)", {std::string("x")});
    FAIL() << "nothing raised";
  } catch (const host::DbError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("no such table: NOSUCH"), std::string::npos) << message;
    // The SQLite driver reports the general state HY000 here, so the native number, SQLite's own
    // error code 1, has to be in the message as well.
    EXPECT_NE(message.find("[SQLSTATE HY000, native error 1]"), std::string::npos) << message;
    EXPECT_NE(message.find("in statement: insert into NOSUCH"), std::string::npos) << message;
  }
  // Two values for one placeholder are an error; the surplus value is not silently dropped.
  EXPECT_THROW(odbc_->execute("insert into KJSNUA (NUA001) values (:A)", {1, 2}), host::DbError);
  odbc_->execute("insert into KJSNUA (NUA001) values (:A)", {std::string("02")});
  // The same key a second time must raise the narrower type, which the generation's retry depends
  // on.
  EXPECT_THROW(odbc_->execute("insert into KJSNUA (NUA001) values (:A)", {std::string("02")}),
               host::DuplicateKeyError);
  // The connection goes on after an error.
  EXPECT_EQ(std::get<std::int64_t>(Scalar("select count(*) from KJSNUA")), 1);
}

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time beside the fixture's own base.
class OdbcTransactions : public OdbcLedgerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OdbcTransactions, RollBackAndCommit) {
  sqldb::OdbcOptions options;
  // The option chooses how a transaction is opened, and the sequence below must come out the same
  // in both modes.
  options.driverTransactions = GetParam();
  auto odbc = OpenOdbc("", options);
  const std::string insert = "insert into KJSNUA (NUA001) values (:A)";
  odbc->begin();
  EXPECT_TRUE(odbc->inTransaction());
  // A nested begin is refused but leaves the open transaction alone: the insert and the rollback
  // that follow still belong to the first one.
  EXPECT_THROW(odbc->begin(), host::DbError);
  odbc->execute(insert, {std::string("01")});
  odbc->rollback();
  EXPECT_FALSE(odbc->inTransaction());
  // Scalar reads through native_, a different connection, so the counts in this test show what
  // others see and not the writer's own view.
  EXPECT_EQ(std::get<std::int64_t>(Scalar("select count(*) from KJSNUA")), 0);

  odbc->begin();
  odbc->execute(insert, {std::string("02")});
  EXPECT_EQ(std::get<std::int64_t>(Scalar("select count(*) from KJSNUA")), 0)
      << "others see nothing before the commit";
  odbc->commit();
  EXPECT_EQ(std::get<std::int64_t>(Scalar("select count(*) from KJSNUA")), 1);
  // A commit with nothing open is an error, while the rollback after it is allowed, so that
  // clean-up code can call rollback without asking first.
  EXPECT_THROW(odbc->commit(), host::DbError);
  odbc->rollback();  // nothing open: nothing to do

  // After a commit the connection writes outside a transaction again.
  odbc->execute(insert, {std::string("03")});
  // Rows '02' and '03'; '01' was rolled back. If the commit left the driver in manual-commit mode,
  // '03' would still wait in an open transaction and the count would be 1.
  EXPECT_EQ(std::get<std::int64_t>(Scalar("select count(*) from KJSNUA")), 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, OdbcTransactions, ::testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "DriverManualCommit" : "BeginImmediate");
                         });

// As on the embedded backend, begin() holds the write lock from its start: a second
// workstation cannot read a voucher number meanwhile and take it too.
TEST_F(OdbcLedgerTest, BeginTakesTheWriteLockAtOnceAndABusyLedgerIsReported) {
  sqldb::SqliteOptions quick;
  // No waiting: a held lock is reported at once instead of after the usual timeout.
  quick.busyTimeoutMs = 0;
  auto other = sqldb::OpenSqliteGateway(path_, quick);
  odbc_->begin();
  // odbc_ has not written anything yet, so this fails only because begin() itself takes the lock
  // and does not leave that to the first write.
  EXPECT_THROW(other->begin(), host::BusyError);
  odbc_->rollback();

  // The roles are exchanged: now the embedded backend holds the lock and the ODBC side has to
  // report it.
  other->begin();
  // The driver's own wait is its Timeout; a later attribute overrides the earlier one.
  auto waiting =
      sqldb::OpenOdbcGateway("DRIVER=" + testsupport::SqliteOdbcDriver() + ";Database=" + path_ +
                             ";LoadExt=" + testsupport::ExactSumExtension() + ";Timeout=100");
  EXPECT_THROW(waiting->begin(), host::BusyError);
  // The failed begin() opened no transaction, so this insert runs on its own, and it must report
  // the busy ledger in the same way.
  EXPECT_THROW(waiting->execute("insert into KJSNUA (NUA001) values ('09')"), host::BusyError);
  other->rollback();
  // Once the lock is free the same connection can begin; the two busy errors left nothing on it to
  // clear up.
  waiting->begin();
  waiting->commit();
}

struct RefusedConnection {
  const char* name;
  std::string text;
  // Handed over apart from the text, through the options; empty where the text carries its own
  // PWD.
  std::string password;
  const char* state;
};

class RefusedConnections : public OdbcLedgerTest,
                           public ::testing::WithParamInterface<RefusedConnection> {};

TEST_P(RefusedConnections, SayWhyWithoutThePassword) {
  const RefusedConnection& c = GetParam();
  std::string text = c.text;
  // The rows are built before SetUp has made this test's folder, so they carry the placeholder
  // $DIR. It is replaced until none is left, since a text may hold it twice, as "NoExactSums"
  // does.
  for (auto at = text.find("$DIR"); at != std::string::npos; at = text.find("$DIR"))
    text.replace(at, 4, dir_.string());
  sqldb::OdbcOptions options;
  options.password = c.password;
  try {
    sqldb::OpenOdbcGateway(text, options);
    FAIL() << "connected";
  } catch (const host::DbError& error) {
    const std::string message = error.what();
    EXPECT_EQ(error.state(), c.state) << message;
    EXPECT_NE(message.find("connecting to "), std::string::npos) << message;
    // Every row gives this password, either in the text or in the options, so the check means
    // something for each of them.
    EXPECT_EQ(message.find("s3cr3t"), std::string::npos) << message;
  }
}

// Initialised before main runs, so SqliteOdbcDriver() must not rely on globals of other source
// files, whose order of initialisation is not fixed.
const std::string kSqliteDriver = testsupport::SqliteOdbcDriver();

// The failures come from different stages. The driver manager itself reports a library it cannot
// load (01000) and an unknown data source (IM002), the driver reports the file it cannot open
// (HY000), and the last row fails only after the connection was made. With no error record beside
// it, the 01000 stands as the exception's state.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedConnections,
    ::testing::Values(
        RefusedConnection{"NoSuchDriver", "DRIVER=/nonexistent/libnothing.so;PWD=s3cr3t", "",
                          "01000"},
        RefusedConnection{"NoSuchDataSource", "volda_no_such_source", "s3cr3t", "IM002"},
        RefusedConnection{"NoSuchFile",
                          "DRIVER=" + kSqliteDriver + ";Database=$DIR/missing/x.db;NoCreat=1",
                          "s3cr3t", "HY000"},
        // Reached, but without the exact sums the balance query would be wrong: refused.
        RefusedConnection{"NoExactSums",
                          "DRIVER=" + kSqliteDriver +
                              ";Database=$DIR/ledger.sqlite;LoadExt=$DIR/none.so;PWD={s3cr3t}",
                          "", "42000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OdbcLedgerTest, WithoutLoadExtTheDriverLoadsTheHostsExactSums) {
  // In doubles 0.1 + 0.2 is 0.30000000000000004, and taking away 0.3 leaves 5.55e-17. The three
  // amounts are chosen so that only an exact sum gives zero.
  native_->execute(
      "insert into KJSNFA (NFA001, NFA002, NFA003, NFA011) values ('6001', '2004', '01', 0.1)");
  native_->execute(
      "insert into KJSNFA (NFA001, NFA002, NFA003, NFA011) values ('6001', '2004', '02', 0.2)");
  native_->execute(
      "insert into KJSNFA (NFA001, NFA002, NFA003, NFA011) values ('6001', '2004', '03', -0.3)");
  // No LoadExt is given, so the exact sum must come from the extension that the gateway has the
  // driver load itself.
  auto odbc =
      sqldb::OpenOdbcGateway("DRIVER=" + testsupport::SqliteOdbcDriver() + ";Database=" + path_);
  auto cursor = odbc->query("select sum(NFA011) AS S from KJSNFA");
  ASSERT_TRUE(cursor->next());
  // Compared as a double and not through Show, whose six decimals would hide the remainder.
  EXPECT_EQ(std::get<double>(cursor->value(0)), 0.0) << "an exact sum, not 5.55e-17";
}

TEST_F(OdbcLedgerTest, ALoadExtWithoutTheExactSumsIsRefusedNamingTheExtension) {
  try {
    // The folder is new for each test and nothing creates none.so in it, so the extension cannot
    // be loaded.
    sqldb::OpenOdbcGateway("DRIVER=" + testsupport::SqliteOdbcDriver() + ";Database=" + path_ +
                           ";LoadExt=" + (dir_ / "none.so").string());
    FAIL() << "connected";
  } catch (const host::DbError& error) {
    // The state alone would not tell the user what to change, so the message must give the path
    // that LoadExt has to name.
    EXPECT_NE(std::string(error.what()).find("must name " + testsupport::ExactSumExtension()),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace odbctest
