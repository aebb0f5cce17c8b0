// The second connection that reads while the first writes: it reads what was last committed,
// so it is offered only while the writer's transaction has written nothing it would miss.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "DbFixture.h"
#include "host/Errors.h"
#include "host/ReadAhead.h"

namespace dbtest {
namespace {

class Reader : public LedgerTest {
 protected:
  std::int64_t Count(host::Gateway& gateway) {
    auto cursor = gateway.query("select count(*) from KJSNUA");
    EXPECT_TRUE(cursor->next());
    return std::get<std::int64_t>(cursor->value(0));
  }
};

TEST_F(Reader, ReadsTheCommittedLedgerBesideTheWriter) {
  db_->execute("insert into KJSNUA (NUA001, NUA002) values ('01', 'one')");
  db_->begin();
  auto reader = db_->openReader();
  ASSERT_NE(reader, nullptr);
  db_->execute("insert into KJSNUA (NUA001, NUA002) values ('02', 'two')");
  EXPECT_EQ(Count(*reader), 1) << "the writer's own rows are not committed yet";
  EXPECT_EQ(Count(*db_), 2);
  EXPECT_THROW(reader->execute("insert into KJSNUA (NUA001, NUA002) values ('03', 'x')"),
               host::DbError)
      << "it only reads";
  db_->commit();
  EXPECT_EQ(Count(*reader), 2);
}

TEST_F(Reader, NoneOnceTheTransactionHasWrittenOrForALedgerInMemory) {
  db_->begin();
  db_->execute("insert into KJSNUA (NUA001, NUA002) values ('01', 'one')");
  EXPECT_EQ(db_->openReader(), nullptr);
  db_->rollback();
  db_->begin();
  EXPECT_NE(db_->openReader(), nullptr) << "a new transaction has written nothing yet";
  // A working table of the connection's own is no part of the ledger.
  db_->execute("CREATE TABLE #WORK (A varchar(2))");
  EXPECT_NE(db_->openReader(), nullptr);
  db_->execute("insert into #WORK (A) values ('x')");
  EXPECT_EQ(db_->openReader(), nullptr) << "rows written, even of its own table";
  db_->rollback();
  db_->begin();
  db_->execute("CREATE TABLE NEWTABLE (A varchar(2))");
  EXPECT_EQ(db_->openReader(), nullptr) << "the ledger's schema changed";
  db_->rollback();

  auto memory = sqldb::OpenSqliteGateway(":memory:");
  EXPECT_EQ(memory->openReader(), nullptr);
}

// With a rollback journal a reader would keep the writer from writing its pages into the
// file, while the writer's thread is the one that takes the reader's rows.
TEST_F(Reader, NoneForALedgerWithARollbackJournal) {
  db_.reset();
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  db_ = sqldb::OpenSqliteGateway(path_);
  db_->begin();
  EXPECT_EQ(db_->openReader(), nullptr);
  db_->rollback();
}

TEST_F(Reader, AQueryReadAheadGivesTheRowsOfTheQueryItself) {
  // More rows than the reader hands over at once.
  for (int i = 0; i < 300; ++i) {
    const std::string code = std::to_string(1000 + i);
    db_->execute("insert into KJSNBA (NBA001, NBA004) values (:A, :B)", {code, "account " + code});
  }
  const std::string select = "select NBA001, NBA004 from KJSNBA order by NBA001 desc";
  auto direct = db_->query(select);
  const std::vector<std::string> expected = RowTexts(*direct);
  direct.reset();
  db_->begin();
  auto ahead = host::QueryReadingAhead(*db_, select);
  EXPECT_EQ(RowTexts(*ahead), expected);
  db_->rollback();
}

}  // namespace
}  // namespace dbtest
