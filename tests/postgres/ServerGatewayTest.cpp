// The ODBC backend on a PostgreSQL server through psqlODBC: the product and its dialect are
// known from the driver, results are typed and named as on the embedded backend, values are
// checked as SQL Server checks them, errors are told apart, and a statement that may fail on
// purpose leaves its transaction standing; and the driver leaves no log behind.
#include <gtest/gtest.h>

#include <QProcess>
#include <cctype>
#include <chrono>
#include <filesystem>

#include "host/Errors.h"
#include "host/Helpers.h"
#include "host/Transaction.h"
#include "postgres/PostgresFixture.h"
#include "support/QtApp.h"
#include "support/VolhostProcess.h"

namespace pgtest {
namespace {

std::string Show(const host::DbValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return "NULL";
  if (auto text = std::get_if<std::string>(&value)) return "text '" + *text + "'";
  if (auto whole = std::get_if<std::int64_t>(&value)) return "int " + std::to_string(*whole);
  return "real " + host::RoundDecimalText(std::to_string(std::get<double>(value)), 6);
}

// Every field and every value of a result, as one text to compare.
std::string Result(host::Gateway& gateway, const host::SqlStatement& select) {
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

TEST_F(PostgresLedgerTest, TheDriverNamesThePostgresDialect) {
  EXPECT_EQ(pg_->productName(), "PostgreSQL");
  EXPECT_EQ(pg_->dialect(), host::Dialect::Postgres);
  EXPECT_FALSE(pg_->failureEndsTransaction()) << "no transaction is open";
  pg_->begin();
  EXPECT_TRUE(pg_->failureEndsTransaction());
  pg_->rollback();
  EXPECT_TRUE(pg_->hasTable("KJSNFA"));
  EXPECT_TRUE(pg_->hasTable("kjsnfa"));
  EXPECT_FALSE(pg_->hasTable("KJSNF_"));
}

// The host's own statements, on both backends: the same names, types, sizes and values.
TEST_F(PostgresLedgerTest, ResultsAreNamedAndTypedAsOnTheEmbeddedBackend) {
  for (host::Gateway* gateway : {native_.get(), static_cast<host::Gateway*>(pg_.get())}) {
    gateway->execute("insert into KJSNDA (NDA001, NDA002, NDA003, NDA007) values (:A, :B, :C, :D)",
                     {"02", "20040100000007", "20040131", host::Decimal::Parse("12.5")});
    for (const char* amount : {"0.10", "0.20", "-0.30", "1000000000.0001"})
      gateway->execute(
          "insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA011, NFA017) values "
          "(:A, :B, :C, :D, :E, :F)",
          {amount[0] == '1' ? "5102" : "5101", "2004", "01", "RMB", host::Decimal::Parse(amount),
           1.5});
    gateway->execute(
        "insert into KJSNBA (NBA001, NBA004, NBA007, NBA008) values ('5101', '收入', '5', -1)");
  }
  const std::vector<host::SqlStatement> selects = {
      {"select max(NDA002) AS MAXNO from KJSNDA where NDA002 like :STEM escape '\\' and "
       "NDA001=:NDA001",
       {"200401%", "02"}},
      {"select NDA001, NDA002, NDA003, NDA004, NDA007, NDA011, NDA901 from KJSNDA"},
      {"select NFA001, sum(NFA011) AS DEBIT, count(*) AS N, sum(NFA017) AS Q from KJSNFA "
       "group by NFA001 having sum(NFA011) <> 0 order by NFA001"},
      {"select NBA001, NBA004, NBA008 from KJSNBA where NBA001 = :A", {"5101"}},
      {"select A.NBA004 AS ANBA004 from KJSNBA AS A"}};
  for (const auto& select : selects)
    EXPECT_EQ(Result(*pg_, select), Result(*native_, select)) << select.text;
  // A name the statement does not spell comes back in capitals, as the ledger's names are.
  auto all = pg_->query("select * from KJSNUA where 1 = 0");
  ASSERT_FALSE(all->fields().empty());
  EXPECT_EQ(all->fields()[0].name, "NUA001");
}

TEST_F(PostgresLedgerTest, ValuesAreCheckedAsSqlServerChecksThem) {
  EXPECT_THROW(pg_->execute("insert into KJSNDA (NDA001, NDA002) values (:A, :B)", {"020", "1"}),
               host::TruncationError);
  EXPECT_THROW(pg_->execute("insert into KJSNDB (NDB001, NDB002, NDB003, NDB008) values "
                            "(:A, :B, :C, :D)",
                            {"02", "1", "001", 12345.5}),
               host::NumericOverflowError);
  // Half away from zero, to the column's places.
  pg_->execute("insert into KJSNDA (NDA001, NDA002, NDA007, NDA008) values (:A, :B, :C, :D)",
               {"02", "1", 1234.56785, -0.00005});
  EXPECT_EQ(Show(Scalar(*pg_, "select NDA007 from KJSNDA")), "real 1234.5679");
  EXPECT_EQ(Show(Scalar(*pg_, "select cast(NDA008 as varchar(20)) AS T from KJSNDA")),
            "text '-0.0001'");
  EXPECT_THROW(pg_->execute("insert into KJSNDA (NDA001, NDA002) values (:A, :B)", {"02", "1"}),
               host::DuplicateKeyError);
  // A text the embedded backend stores as UTF-8 comes back as it went in.
  pg_->execute("insert into KJSNUA (NUA001, NUA002) values (:A, :B)", {"01", "记账凭证"});
  EXPECT_EQ(Show(Scalar(*pg_, "select NUA002 from KJSNUA")), "text '记账凭证'");
}

TEST_F(PostgresLedgerTest, AFailingStatementSaysWhatFailedAndWhere) {
  try {
    pg_->execute("insert into NOSUCH (A) values (:A)", {std::string("x")});
    FAIL() << "nothing raised";
  } catch (const host::DbError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("nosuch"), std::string::npos) << message;
    EXPECT_NE(message.find("SQLSTATE 42P01"), std::string::npos) << message;
    EXPECT_NE(message.find("in statement: insert into NOSUCH"), std::string::npos) << message;
  }
  // T-SQL that PostgreSQL would misread is refused before it reaches the server.
  for (const char* tsql :
       {"select NDB014=(case when NDB028='2' then 0 else NDB014 end) from KJSNDB",
        "select NFA002+NFA003 AS K from KJSNFA", "truncate table #TMPNDB", "select getdate()"})
    EXPECT_THROW(pg_->query(tsql), host::UnsupportedSqlError) << tsql;
}

// PostgreSQL ends the whole transaction on a failed statement. One that may fail on purpose
// runs in a savepoint and leaves the rest standing; any other failure keeps the transaction
// from committing anything.
TEST_F(PostgresLedgerTest, AStatementThatMayFailLeavesItsTransactionStanding) {
  const std::string insert = "insert into KJSNUA (NUA001, NUA002) values (:A, :B)";
  pg_->execute(insert, {"01", "taken"});
  {
    host::Transaction transaction(*pg_);
    pg_->execute(insert, {"02", "before"});
    EXPECT_THROW(host::Attempt(*pg_,
                               [&] {
                                 pg_->execute(insert, {"01", "again"});
                               }),
                 host::DuplicateKeyError);
    pg_->execute(insert, {"03", "after"});
    transaction.Commit();
  }
  EXPECT_EQ(Count(*pg_, "KJSNUA"), 3);
  {
    host::Transaction transaction(*pg_);
    pg_->execute(insert, {"04", "lost"});
    EXPECT_THROW(pg_->query("select A from NOSUCH"), host::DbError);
    try {
      transaction.Commit();
      FAIL() << "committed a transaction that the server had ended";
    } catch (const host::DbError& error) {
      EXPECT_NE(std::string(error.what()).find("nothing of it can be committed"), std::string::npos)
          << error.what();
    }
  }
  // Rows of one INSERT travel together: a failure among them comes at the latest with the
  // commit, which commits none of them.
  {
    host::Transaction transaction(*pg_);
    pg_->execute(insert, {"04", "lost"});
    pg_->execute(insert, {"01", "again"});
    EXPECT_THROW(transaction.Commit(), host::DuplicateKeyError);
  }
  EXPECT_EQ(Count(*pg_, "KJSNUA"), 3);
  // The connection goes on.
  pg_->execute(insert, {"05", "later"});
  EXPECT_EQ(Count(*pg_, "KJSNUA"), 4);
}

// psqlODBC as Debian registers it (CommLog=1 in odbcinst.ini) writes /tmp/psqlodbc_*.log at each
// disconnect, whatever the connection string says: the tests' drivers are registered without it
// (scripts/pg-cluster.sh sets ODBCSYSINI).
TEST_F(PostgresLedgerTest, AVolhostOnTheServerLeavesNoDriverLogBehind) {
  testsupport::TestApp();
  // A log of an earlier process of another program may carry the same number: only what is
  // written from now on counts.
  const auto started = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
  QProcess volhost;
  volhost.start(QString::fromStdString(testsupport::VolhostPath()),
                {"vouchers", "--odbc", QString::fromStdString(database_->connectionString())});
  ASSERT_TRUE(volhost.waitForStarted());
  const std::string pid = std::to_string(volhost.processId());
  ASSERT_TRUE(volhost.waitForFinished(60000));
  EXPECT_EQ(volhost.exitCode(), 0) << volhost.readAllStandardError().toStdString();
  // psqlodbc_<program>_<user><pid>.log
  for (const auto& entry : std::filesystem::directory_iterator("/tmp")) {
    const std::string name = entry.path().filename().string();
    const std::string tail = pid + ".log";
    if (name.rfind("psqlodbc_", 0) == 0 && name.size() > tail.size() &&
        name.compare(name.size() - tail.size(), tail.size(), tail) == 0 &&
        !std::isdigit(static_cast<unsigned char>(name[name.size() - tail.size() - 1])) &&
        entry.last_write_time() >= started)
      ADD_FAILURE() << "the driver left " << entry.path()
                    << " (is ODBCSYSINI set as scripts/pg-cluster.sh sets it?)";
  }
}

}  // namespace
}  // namespace pgtest
