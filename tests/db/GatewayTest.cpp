#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "DbFixture.h"
#include "data/Statements.h"
#include "host/Decimal.h"
#include "host/Errors.h"
#include "host/LockWait.h"

namespace dbtest {
namespace {

using host::FieldType;

class Gateway : public LedgerTest {
 protected:
  void InsertType(const std::string& code) {
    db_->execute("insert into KJSNUA (NUA001, NUA002) values (:A, :B)", {code, "type " + code});
  }
  std::int64_t Count(const std::string& table, host::Gateway& db) {
    auto cursor = db.query("select count(*) from " + table);
    cursor->next();
    return std::get<std::int64_t>(cursor->value(0));
  }
};

TEST_F(Gateway, MissingFileIsAnErrorAndIsNotCreated) {
  const std::string missing = (dir_ / "missing.sqlite").string();
  try {
    sqldb::OpenSqliteGateway(missing);
    FAIL() << "opened a missing ledger";
  } catch (const host::DbError& e) {
    EXPECT_EQ(std::string(e.what()), "Ledger database not found: " + missing);
  }
  EXPECT_FALSE(std::filesystem::exists(missing));

  sqldb::SqliteOptions create;
  create.create = true;
  EXPECT_NO_THROW(sqldb::OpenSqliteGateway(missing, create));
  EXPECT_TRUE(std::filesystem::exists(missing));
}

struct FieldCase {
  const char* select;
  FieldType type;
  int dataSize;
};

class Fields : public Gateway, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(Fields, TypeAndDataSize) {
  db_->execute("insert into KJSNDA (NDA001, NDA002, NDA004, NDA007) values ('01', '1', 3, 1500)");
  auto cursor = db_->query(GetParam().select);
  ASSERT_EQ(cursor->fields().size(), 1u);
  EXPECT_EQ(cursor->fields()[0].type, GetParam().type) << GetParam().select;
  EXPECT_EQ(cursor->fields()[0].dataSize, GetParam().dataSize) << GetParam().select;
}

INSTANTIATE_TEST_SUITE_P(
    Selects, Fields,
    ::testing::Values(
        FieldCase{"select NDA002 from KJSNDA", FieldType::Text, 15},
        FieldCase{"select MAXNO = max(NDA002) from KJSNDA", FieldType::Text, 15},
        FieldCase{"select min(A.NDA001) AS M from KJSNDA A where 1 = 0", FieldType::Text, 3},
        FieldCase{"select NDA004 from KJSNDA", FieldType::Integer, 4},
        FieldCase{"select NDA007 from KJSNDA", FieldType::Float, 8},
        FieldCase{"select sum(NDA004) AS S from KJSNDA", FieldType::Float, 8},
        FieldCase{"select 1", FieldType::Integer, 4},
        FieldCase{"select 'abc' AS X", FieldType::Text, 4},
        FieldCase{"select NDA004 * 2 AS X from KJSNDA", FieldType::Integer, 4},  // first row
        FieldCase{"select NDA003 from KJSNDA", FieldType::Text, 9}));

TEST_F(Gateway, ValuesFollowTheFieldType) {
  db_->execute(
      "insert into KJSNDA (NDA001, NDA002, NDA003, NDA004, NDA007) values ('01', '1', NULL, 3, "
      "1500)");
  auto cursor = db_->query("select NDA007, NDA004, NDA003, NDA002 from KJSNDA");
  ASSERT_TRUE(cursor->next());
  EXPECT_EQ(std::get<double>(cursor->value(0)), 1500.0);  // stored as the integer 1500
  EXPECT_EQ(std::get<std::int64_t>(cursor->value(1)), 3);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(cursor->value(2)));
  EXPECT_EQ(std::get<std::string>(cursor->value(3)), "1");
  EXPECT_FALSE(cursor->next());
  EXPECT_FALSE(cursor->next());
}

TEST_F(Gateway, AColumnChangesItsValueFromRowToRow) {
  // A row's values take the room of the row before: texts of the same length, longer and
  // shorter ones, NULL, empty texts and numbers follow each other in one column.
  const char* select =
      "select V from (select 1 AS K, 'ab' AS V union all select 2, 'cd' union all select 3,"
      " 'a text longer than its room' union all select 4, 'xy' union all select 5, NULL"
      " union all select 6, '' union all select 7, 12 union all select 8, 'ef') order by K";
  const host::DbValue expected[] = {
      std::string("ab"), std::string("cd"), std::string("a text longer than its room"),
      std::string("xy"), host::DbValue(),   std::string(),
      std::int64_t{12},  std::string("ef")};
  auto cursor = db_->query(select);
  for (const auto& value : expected) {
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0), value);
  }
  EXPECT_FALSE(cursor->next());

  // Taken row by row, the rows hand their room back and forth.
  cursor = db_->query(select);
  std::vector<host::DbValue> rows[2];
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    ASSERT_TRUE(cursor->next());
    cursor->takeRow(rows[i % 2]);
    ASSERT_EQ(rows[i % 2].size(), 1u);
    EXPECT_EQ(rows[i % 2][0], expected[i]) << i;
  }
  EXPECT_FALSE(cursor->next());
}

TEST_F(Gateway, WorkTableBelongsToItsConnection) {
  db_->execute(data::kCreateWorkTable);
  auto other = OpenAnother();
  EXPECT_THROW(other->query("select NDB001 from #TMPNDB"), host::DbError);
  // The other connection has a working table of its own, and dropping it leaves ours.
  other->execute(data::kDropWorkTableIfExists);
  other->execute(data::kCreateWorkTable);
  other->execute("insert into #TMPNDB (NDB001, NDB002, NDB003) values (:A, :B, :C)",
                 {"01", "1", "001"});
  other->execute(data::kDropWorkTable);
  EXPECT_EQ(Count("#TMPNDB", *db_), 0);
  db_->execute(data::kDropWorkTableIfExists);
  EXPECT_THROW(db_->query("select NDB001 from #TMPNDB"), host::DbError);
}

TEST_F(Gateway, RollbackRestoresCommitPublishes) {
  db_->begin();
  EXPECT_TRUE(db_->inTransaction());
  InsertType("01");
  db_->rollback();
  EXPECT_FALSE(db_->inTransaction());
  EXPECT_EQ(Count("KJSNUA", *db_), 0);

  db_->begin();
  InsertType("02");
  EXPECT_THROW(db_->begin(), host::DbError);  // no nested transactions
  db_->commit();
  auto other = OpenAnother();
  EXPECT_EQ(Count("KJSNUA", *other), 1);

  EXPECT_THROW(db_->commit(), host::DbError);
  EXPECT_NO_THROW(db_->rollback());  // nothing open: nothing to undo
}

TEST_F(Gateway, WaitingForTheLockIsReportedUntilTheTimeoutEnds) {
  std::vector<int> waits;
  host::SetLockWaitObserver([&waits](int waitedMs) { waits.push_back(waitedMs); });
  db_->begin();
  auto other = OpenAnother(400);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(other->begin(), host::BusyError);
  const auto took = std::chrono::steady_clock::now() - start;
  host::SetLockWaitObserver({});
  db_->rollback();
  EXPECT_GE(took, std::chrono::milliseconds(400));
  // A report at the start of the wait and then after each pause, with the time waited so far.
  ASSERT_GE(waits.size(), 3u);
  EXPECT_EQ(waits.front(), 0);
  EXPECT_TRUE(std::is_sorted(waits.begin(), waits.end()));
  EXPECT_LT(waits.back(), 400);
  // A lock that is free is taken without a report.
  waits.clear();
  host::SetLockWaitObserver([&waits](int waitedMs) { waits.push_back(waitedMs); });
  EXPECT_NO_THROW(other->begin());
  host::SetLockWaitObserver({});
  other->rollback();
  EXPECT_TRUE(waits.empty());
}

TEST_F(Gateway, SecondWriterWaitsThenIsBusy) {
  db_->begin();
  InsertType("01");
  auto other = OpenAnother(150);
  EXPECT_THROW(other->begin(), host::BusyError);
  EXPECT_FALSE(other->inTransaction());
  EXPECT_THROW(other->execute("insert into KJSNUA (NUA001) values ('02')"), host::BusyError);
  EXPECT_EQ(Count("KJSNUA", *other), 0);  // readers go on meanwhile
  db_->commit();
  EXPECT_NO_THROW(other->begin());
  other->rollback();
}

TEST_F(Gateway, DatabaseErrorsByKind) {
  InsertType("01");
  EXPECT_THROW(InsertType("01"), host::DuplicateKeyError);
  try {
    db_->query("select X from NOSUCHTABLE where X = :A", {"secret-value"});
    FAIL();
  } catch (const host::DbError& e) {
    std::string message = e.what();
    EXPECT_EQ(e.state(), "42S02");
    EXPECT_NE(message.find("no such table"), std::string::npos) << message;
    EXPECT_NE(message.find("select X from NOSUCHTABLE"), std::string::npos) << message;
    EXPECT_EQ(message.find("secret-value"), std::string::npos) << message;  // values stay out
  }
  EXPECT_THROW(db_->execute("insert into KJSNUA (NUA001, NUA002) values (:A, :B)", {"03"}),
               host::DbError);
  EXPECT_THROW(db_->execute("insert into KJSNUA (NUA001) values (NULL)"), host::DbError);
}

TEST_F(Gateway, StatementsComeFromTheCache) {
  auto& sqlite = dynamic_cast<sqldb::SqliteGateway&>(*db_);
  InsertType("01");
  const std::size_t prepared = sqlite.statementsPrepared();
  InsertType("02");
  InsertType("03");
  EXPECT_EQ(sqlite.statementsPrepared(), prepared);

  // The same text open twice at once: each cursor has its own statement and values.
  const char* select = "select NUA001 from KJSNUA where NUA001 >= :A order by NUA001";
  auto first = db_->query(select, {"02"});
  auto second = db_->query(select, {"03"});
  ASSERT_TRUE(first->next());
  ASSERT_TRUE(second->next());
  EXPECT_EQ(std::get<std::string>(first->value(0)), "02");
  EXPECT_EQ(std::get<std::string>(second->value(0)), "03");
  ASSERT_TRUE(first->next());
  EXPECT_EQ(std::get<std::string>(first->value(0)), "03");
  first.reset();
  second.reset();
  const std::size_t afterBoth = sqlite.statementsPrepared();
  auto again = db_->query(select, {"01"});  // reset and rebound, from the cache
  int rows = 0;
  while (again->next()) ++rows;
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(sqlite.statementsPrepared(), afterBoth);
}

// A statement from the cache binds again only the values that differ from its last run: each
// run must still store its own values, whatever the runs before it left bound.
TEST_F(Gateway, EachRunOfACachedStatementStoresItsOwnValues) {
  db_->execute("create table T (K int, A varchar(40), B)");
  const std::string insert = "insert into T (K, A, B) values (:K, :A, :B)";
  const std::string longText(40, 'l');
  struct Run {
    host::ParamRow values;
    host::DbValue a, b;  // as stored
  };
  const Run runs[] = {
      {{1, std::string("short"), std::string("x")}, std::string("short"), std::string("x")},
      {{2, longText, 7}, longText, std::int64_t{7}},  // a longer text, another type
      {{3, std::string("short"), 7}, std::string("short"), std::int64_t{7}},
      {{4, std::string(), -0.0}, std::string(), -0.0},  // an empty text is no NULL
      {{5, std::string(), 0.0}, std::string(), 0.0},    // only the sign differs
      {{6, longText + "   ", 2.5}, longText, 2.5},      // made fit: the blanks cut off
      {{7, longText, 2.5}, longText, 2.5},
  };
  for (const Run& run : runs) db_->execute(insert, run.values);
  // A run that fails at its second value leaves the others bound as they were.
  EXPECT_THROW(db_->execute(insert, {8, longText + "x", 2.5}), host::TruncationError);
  db_->execute(insert, {9, longText, 2.5});

  auto cursor = db_->query("select K, A, B from T order by K");
  for (const Run& run : runs) {
    ASSERT_TRUE(cursor->next());
    const auto key = std::get<std::int64_t>(cursor->value(0));
    EXPECT_EQ(key, std::get<int>(run.values[0]));
    EXPECT_EQ(cursor->value(1), run.a) << key;
    EXPECT_EQ(cursor->value(2), run.b) << key;
    if (const auto* real = std::get_if<double>(&run.b)) {
      EXPECT_EQ(std::signbit(std::get<double>(cursor->value(2))), std::signbit(*real)) << key;
    }
  }
  ASSERT_TRUE(cursor->next());
  EXPECT_EQ(cursor->value(0), host::DbValue(std::int64_t{9}));
  EXPECT_EQ(cursor->value(1), host::DbValue(longText));
  EXPECT_EQ(cursor->value(2), host::DbValue(2.5));
  EXPECT_FALSE(cursor->next());
}

// A value equal to the one given last time is not checked again: only while the columns it
// is checked against stay the same, and never after it failed.
TEST_F(Gateway, ValuesAreCheckedAgainWhenTheirColumnsChangeOrTheyFailed) {
  const std::string insert = "insert into U (K, A, N) values (:K, :A, :N)";
  auto stored = [&](int key) {
    auto cursor = db_->query("select A, N from U where K = :K", {key});
    EXPECT_TRUE(cursor->next());
    return std::pair(cursor->value(0), cursor->value(1));
  };
  db_->execute("create table U (K int, A varchar(5), N numeric(6,2))");
  const host::Decimal roundsUp = host::Decimal::FromUnits(10050);  // 1.005
  const host::Decimal tooLarge = host::Decimal::FromUnits(99999999);
  db_->execute(insert, {1, std::string("abcde"), roundsUp});
  db_->execute(insert, {2, std::string("abcde"), roundsUp});
  EXPECT_EQ(stored(2), std::pair(host::DbValue(std::string("abcde")), host::DbValue(1.01)));
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_THROW(db_->execute(insert, {3, std::string("abcde"), tooLarge}),
                 host::NumericOverflowError);

  db_->execute("drop table U");
  db_->execute("create table U (K int, A varchar(2), N numeric(6,1))");
  EXPECT_THROW(db_->execute(insert, {4, std::string("abcde"), roundsUp}), host::TruncationError);
  db_->execute(insert, {5, std::string("ab"), roundsUp});
  EXPECT_EQ(stored(5), std::pair(host::DbValue(std::string("ab")), host::DbValue(1.0)));
}

TEST_F(Gateway, CursorOutlivesItsGateway) {
  InsertType("01");
  InsertType("02");
  auto cursor = db_->query("select NUA001 from KJSNUA order by NUA001");
  db_.reset();
  ASSERT_TRUE(cursor->next());
  EXPECT_EQ(std::get<std::string>(cursor->value(0)), "01");
  ASSERT_TRUE(cursor->next());
  EXPECT_FALSE(cursor->next());
}

// A row's identity, by the first of SQLite's names for it that no column of the table takes:
// a write by it changes that row alone, even among rows alike in every column.
struct RowIdCase {
  const char* name;
  const char* table;  // the columns of T, or "" for no table T
  const char* expected;
};

void PrintTo(const RowIdCase& c, std::ostream* out) { *out << c.name; }

class RowIds : public Gateway, public ::testing::WithParamInterface<RowIdCase> {};

TEST_P(RowIds, FindOneRowAgain) {
  const RowIdCase& c = GetParam();
  if (*c.table) db_->execute(std::string("create table T (") + c.table + ")");
  const std::string name = db_->rowIdColumn("T");
  EXPECT_EQ(name, c.expected);
  if (name.empty()) return;
  for (int row = 0; row < 2; ++row)
    db_->execute("insert into T (A, B) values (:A, :B)", {std::string("a"), 7});
  auto ids = db_->query("select " + name + " AS ID from T order by " + name);
  std::vector<std::int64_t> found;
  while (ids->next()) found.push_back(std::get<std::int64_t>(ids->value(0)));
  ids.reset();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(found[0], found[1]);
  db_->execute("update T set B = 8 where " + name + " = :ID", {std::to_string(found[1])});
  auto rows = db_->query("select B from T order by " + name);
  EXPECT_EQ(RowTexts(*rows), (std::vector<std::string>{"i7|", "i8|"}));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, RowIds,
    ::testing::Values(
        RowIdCase{"Plain", "A varchar(4), B int", "rowid"},
        RowIdCase{"AColumnNamedRowid", "A varchar(4), B int, ROWID int", "_rowid_"},
        RowIdCase{"ColumnsOfTwoNames", "A varchar(4), B int, RowId int, _ROWID_ int", "oid"},
        RowIdCase{"ColumnsOfEveryName", "A varchar(4), B int, rowid int, _rowid_ int, oid int", ""},
        RowIdCase{"WithoutRowid", "A varchar(4), B int, primary key clustered (A, B)", ""},
        RowIdCase{"NoSuchTable", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dbtest
