// The second connection that reads while the first writes: it reads what was last committed,
// so it is offered only while the writer's transaction has written nothing it would miss.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "DbFixture.h"
#include "host/Connection.h"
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

// The ledger's gateway, counting the readers it opens.
class CountingReaders : public host::Gateway {
 public:
  explicit CountingReaders(host::Gateway& inner) : inner_(inner) {}
  host::Dialect dialect() const override { return inner_.dialect(); }
  void execute(const std::string& sql, const host::ParamRow& params) override {
    inner_.execute(sql, params);
  }
  std::unique_ptr<host::Cursor> query(const std::string& sql,
                                      const host::ParamRow& params) override {
    return inner_.query(sql, params);
  }
  void begin() override { inner_.begin(); }
  void commit() override { inner_.commit(); }
  void rollback() override { inner_.rollback(); }
  bool inTransaction() const override { return inner_.inTransaction(); }
  std::unique_ptr<host::Gateway> openReader() override {
    auto reader = inner_.openReader();
    if (reader) ++opened;
    return reader;
  }
  std::string ledgerMark() override { return inner_.ledgerMark(); }
  int opened = 0;

 private:
  host::Gateway& inner_;
};

// A reading begun before the transaction that asks for it: taken only when it read what the
// transaction reads, else read anew. A commit of another workstation in between must not be
// missed by the vouchers written on it.
TEST_F(Reader, AReadingBegunEarlyIsTakenOnlyWhileTheLedgerIsWhatItRead) {
  const host::SqlStatement counting{"select count(*) from KJSNUA where NUA001 > :FIRST", {"0"}};
  const auto insert = [](host::Gateway& gateway, const std::string& type) {
    gateway.execute("insert into KJSNUA (NUA001, NUA002) values (:A, 'x')", {type});
  };
  const struct {
    const char* name;
    std::function<void(host::Gateway&self, host::Gateway&other)> beforeBegin, inTransaction;
    host::SqlStatement asked;
    std::int64_t count;
    int readersOpened;
  } cases[] = {
      {"nothing in between", {}, {}, counting, 1, 1},
      {"another connection commits",
       [&](auto&, auto& other) { insert(other, "02"); },
       {},
       counting,
       2,
       2},
      {"this connection writes before its transaction",
       [&](auto& self, auto&) { insert(self, "02"); },
       {},
       counting,
       2,
       2},
      {"the transaction writes before it asks",
       {},
       [&](auto& self, auto&) { insert(self, "02"); },
       counting,
       2,
       1},
      {"another value asked", {}, {}, {counting.text, {"01"}}, 0, 2},
      {"another text asked", {}, {}, {counting.text + " ", {"0"}}, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db_->execute("delete from KJSNUA");
    insert(*db_, "01");
    auto other = sqldb::OpenSqliteGateway(path_);
    CountingReaders gateway(*db_);
    host::TADOConnection connection(gateway);
    host::StartReadingAhead(connection, counting);
    ASSERT_EQ(gateway.opened, 1);
    if (c.beforeBegin) c.beforeBegin(*db_, *other);
    gateway.begin();
    if (c.inTransaction) c.inTransaction(*db_, *other);
    auto rows = host::QueryReadingAhead(connection, c.asked);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(std::get<std::int64_t>(rows->value(0)), c.count);
    EXPECT_FALSE(rows->next());
    EXPECT_EQ(gateway.opened, c.readersOpened);
    rows.reset();
    gateway.rollback();
  }
}

TEST_F(Reader, NoReadingIsBegunEarlyWhereNoneCouldBeTaken) {
  auto memory = sqldb::OpenSqliteGateway(":memory:");
  host::TADOConnection inMemory(*memory);
  host::StartReadingAhead(inMemory, "select 1");
  EXPECT_EQ(inMemory.earlyRead, nullptr);
  // Another backend that cannot tell what its connection reads offers none either.
  struct Unmarked : CountingReaders {
    using CountingReaders::CountingReaders;
    std::string ledgerMark() override { return {}; }
  } unmarked(*db_);
  host::TADOConnection connection(unmarked);
  host::StartReadingAhead(connection, "select 1");
  EXPECT_EQ(connection.earlyRead, nullptr);
  EXPECT_EQ(unmarked.opened, 0);
}

}  // namespace
}  // namespace dbtest
