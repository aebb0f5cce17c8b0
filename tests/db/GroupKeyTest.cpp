// The grouping key of many columns compares as SQLite compares the columns: for every pair of
// some awkward values, the keys' order is the values' order, either way round, and two rows
// share a key exactly when GROUP BY puts them in one group.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "sql/GroupKey.h"

namespace dbtest {
namespace {

// Values with no column affinity, as SQL literals.
const char* const kValues[] = {
    "NULL",
    "0",
    "-0.0",
    "0.0",
    "1",
    "1.0",
    "-1",
    "1.5",
    "-1.5",
    "9007199254740992",    // 2^53
    "9007199254740993",    // 2^53 + 1: no double holds it
    "9007199254740992.0",  // 2^53 as a real
    "9007199254740994.0",
    "-9007199254740993",
    "-9007199254740993.0",  // rounds to -2^53
    "9223372036854775807",
    "-9223372036854775808",
    "9223372036854775807.0",  // 2^63, above every integer
    "1e300",
    "-1e300",
    "9e999",   // infinity
    "-9e999",  // minus infinity
    "''",
    "'a'",
    "'a' || char(0)",
    "'a' || char(0) || 'b'",
    "'a' || char(1)",
    "'ab'",
    "'B'",
    "'b'",
    "'1'",
    "'中'",
    "replace(hex(zeroblob(400)), '0', 'a')",  // longer than the key's first room
    "replace(hex(zeroblob(400)), '0', 'a') || 'b'",
    "replace(hex(zeroblob(400)), '0', 'a') || char(0)",
    "x''",
    "x'00'",
    "x'0001'",
    "x'01'",
    "x'ff'",
};

class GroupKey : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    sqldb::RegisterGroupKey(db_);
    Exec("create table v (n integer primary key, x)");
    for (const char* value : kValues) Exec(std::string("insert into v (x) values (") + value + ")");
  }
  void TearDown() override { sqlite3_close(db_); }

  void Exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
  }

  // The first column of every row, as integers.
  std::vector<long long> Column(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
    std::vector<long long> values;
    while (sqlite3_step(stmt) == SQLITE_ROW) values.push_back(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    return values;
  }

  sqlite3* db_ = nullptr;
};

TEST_F(GroupKey, ComparesEveryPairAsSqliteDoes) {
  // SQLite's own answer for a pair, in ORDER BY's terms: NULL first, then numbers, texts, blobs.
  const std::string own =
      "case when a.x is b.x then 0 when a.x is null then -1 when b.x is null then 1"
      " when a.x < b.x then -1 else 1 end";
  for (const char* direction : {"a", "d"}) {
    SCOPED_TRACE(direction);
    const std::string key = std::string("vgroupkey('") + direction + "', ";
    const std::string sign = direction[0] == 'a' ? "" : "-";
    const auto wrong =
        Column("select a.n * 1000 + b.n from v as a, v as b where " + sign + "(" + own +
               ") is not (" + "case when " + key + "a.x) = " + key + "b.x) then 0 when " + key +
               "a.x) < " + key + "b.x) then -1 else 1 end)");
    EXPECT_TRUE(wrong.empty()) << "pairs a * 1000 + b that the key compares otherwise, the first: "
                               << wrong.front();
  }
}

TEST_F(GroupKey, GroupsAndOrdersTwoColumnsAsGroupByAndOrderByDo) {
  Exec("create table w (n integer primary key, x, y)");
  Exec("insert into w (x, y) select a.x, b.x from v as a, v as b where a.n % 3 = b.n % 4");
  // The first row of each group, in the groups' order: x descending, then y.
  const auto own = Column("select min(n) from w group by x, y order by x desc, y");
  const auto keyed =
      Column("select min(n) from w group by vgroupkey('da', x, y) order by vgroupkey('da', x, y)");
  EXPECT_GT(own.size(), 100u);
  EXPECT_EQ(keyed, own);
}

TEST_F(GroupKey, RefusesDirectionsThatDoNotFit) {
  for (const char* sql : {"select vgroupkey('a')", "select vgroupkey('ad', 1)",
                          "select vgroupkey('x', 1)", "select vgroupkey(1, 1)"}) {
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ERROR) << sql;
    sqlite3_finalize(stmt);
  }
}

}  // namespace
}  // namespace dbtest
