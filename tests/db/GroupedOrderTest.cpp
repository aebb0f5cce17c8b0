// A grouped SELECT ordered by some of its grouping columns is sorted once: the rows and their
// order are those that SQLite gives for the text as translated.
#include <cstdint>
#include <vector>

#include "DbFixture.h"
#include "data/Statements.h"
#include "sql/SqliteGroupedOrder.h"
#include "sql/TsqlCompat.h"

namespace dbtest {
namespace {

// Table T has the columns A to E; every other name is no column of it.
std::optional<std::string> SchemaOfT(const std::string& table, const std::string& column) {
  // The length is tested before column[0] is read, so an empty name is refused as well. Names are
  // matched in upper case only: "a" is no column here, though the table may be written "T" or "t".
  // Table U of the join case gets nullopt for every column.
  if ((table != "T" && table != "t") || column.size() != 1 || column[0] < 'A' || column[0] > 'E')
    return std::nullopt;
  // Every column gets the same type, so the cases below differ only in their text, not in the
  // types of their columns.
  return std::string("varchar(10)");
}

// One row of the table below: a SELECT and the exact text that planning must make of it.
struct TextCase {
  const char* name;
  const char* sql;
  const char* planned;  // nullptr: left as it is
};

// Planned texts are compared character by character, so spacing counts: the new GROUP BY list is
// joined by bare commas, while the columns added to ORDER BY follow ", " and carry the table's
// name or alias. The ORDER BY columns lead the grouping and the rest keep their GROUP BY order. In
// the second row A = ? gives A one value, so A drops out of both lists: C leads, B follows, and
// T.B is added to the ordering.
const TextCase kTexts[] = {
    {"order columns first, the rest after them",
     "select A, B, C, sum(D) from T group by A, B, C order by C desc, B",
     "select A, B, C, sum(D) from T group by C,B,A order by C desc, B, T.A"},
    {"a column fixed by WHERE is not compared",
     "select A, B, C from T where A = ? and E = 'x' group by A, B, C order by C",
     "select A, B, C from T where A = ? and E = 'x' group by C,B order by C, T.B"},
    {"a fixed column that orders stays",
     "select A, B from T where 'x' = A group by A, B order by A desc",
     "select A, B from T where 'x' = A group by A,B order by A desc, T.B"},
    {"OR: nothing is fixed",
     "select A, B, C from T where A = ? or B = ? group by A, B, C order by C",
     "select A, B, C from T where A = ? or B = ? group by C,A,B order by C, T.A, T.B"},
    {"an alias qualifies the rest; HAVING stays",
     "select x.A, B from T as x group by x.A, B having count(*) > 1 order by B",
     "select x.A, B from T as x group by B,x.A having count(*) > 1 order by B, x.A"},
    {"a result column named like a grouping column is not it",
     "select A, (case when B = '2' then 0 else C end) AS C from T group by A, B, C order by A",
     "select A, (case when B = '2' then 0 else C end) AS C from T group by A,B,C order by A, T.B, "
     "T.C"},
    {"already sorted once", "select A, B from T group by A, B order by A, B", nullptr},
    {"ordered by a result alias of an expression",
     "select A, (case when B = '2' then 0 else C end) AS C from T group by A, B, C order by C",
     nullptr},
    {"ordered by a column that is not grouped", "select A, max(B) from T group by A order by B",
     nullptr},
    {"ordered by a position", "select A, B from T group by A, B order by 2", nullptr},
    {"a join", "select A, B from T join U on T.A = U.A group by A, B order by B", nullptr},
    {"no ORDER BY", "select A, B from T group by A, B", nullptr},
    {"a grouping that is no column", "select A, B from T group by A, upper(B) order by A", nullptr},
    {"a subquery", "select A, B from T where A in (select A from T) group by A, B order by B",
     nullptr},
    {"LIMIT", "select A, B from T group by A, B order by B limit 3", nullptr},
};

TEST(GroupedOrderText, PlansOnlyWhatItCanSortOnce) {
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(c.name);
    const auto planned = sqldb::PlanGroupedOrder(c.sql, SchemaOfT);
    if (c.planned) {
      // ASSERT rather than EXPECT: it leaves the test before the next line can dereference an
      // empty optional.
      ASSERT_TRUE(planned);
      EXPECT_EQ(*planned, c.planned);
    } else {
      // The message is evaluated only when the expectation fails, that is when planned holds a
      // text, so the dereference never meets an empty optional.
      EXPECT_FALSE(planned) << *planned;
    }
  }
}

// Columns A to E compare BINARY but for E, which compares NOCASE.
std::optional<std::string> CollationOfT(const std::string& table, const std::string& column) {
  // The schema is asked first, so the two lookups agree on which columns exist.
  if (!SchemaOfT(table, column)) return std::nullopt;
  return std::string(column == "E" ? "NOCASE" : "BINARY");
}

// In the first text C = ? fixes C, so the key holds only B and A. B comes first because it orders,
// descending, and A follows ascending: hence the directions 'da', one letter for each column in
// the key's order.
TEST(GroupedOrderText, OneKeyWhereEveryGroupingColumnComparesBinary) {
  EXPECT_EQ(sqldb::PlanGroupedOrder(
                "select A, B, sum(D) from T where C = ? group by A, B, C having count(*) > 1"
                " order by B desc",
                SchemaOfT, CollationOfT),
            "select A, B, sum(D) from T where C = ? group by vgroupkey('da', T.B, T.A) having "
            "count(*) > 1 order by vgroupkey('da', T.B, T.A)");
  // E may hold 'x' and 'X' in one group: the columns stay as they are.
  EXPECT_EQ(sqldb::PlanGroupedOrder("select A, E from T group by A, E order by E", SchemaOfT,
                                    CollationOfT),
            "select A, E from T group by E,A order by E, T.A");
}

// Voucher lines of two vouchers, written with literals as another tool would: lines of one
// account and direction that differ in a code, a rate, NULL codes and equal groups.
class GroupedOrder : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    std::uint32_t seed = 4242;
    auto next = [&seed](std::uint32_t below) {
      // Unsigned arithmetic wraps, so the fixed seed gives the same draws on each run. The lowest
      // bits of such a generator repeat quickly (bit 0 merely alternates), so eight of them are
      // shifted out before the remainder is taken. The result lies in 0 to below - 1, and below
      // must not be 0.
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % below;
    };
    const char* accounts[] = {"6001", "6401", "4103", "410302"};
    // The codes carry their own quotes, so that NULL can be pasted in as a keyword. NULL and ''
    // must stay separate groups, and so must 'C1' and 'c1', which a comparison ignoring case would
    // merge.
    const char* codes[] = {"NULL", "''", "'C1'", "'C2'", "'c1'"};
    db_->begin();
    for (const char* number : {"20041200000001", "20041200000002"})
      for (int line = 1; line <= 300; ++line) {
        const std::string direction = next(2) ? "1" : "-1";
        // Amounts end in .25 or .5, which a double holds exactly, so a group's sum does not depend
        // on the order in which its rows are added.
        db_->execute(std::string("insert into KJSNDB (NDB001, NDB002, NDB003, NDB005, NDB006, "
                                 "NDB007, NDB008, NDB009, NDB010, NDB011, NDB012, NDB014, NDB015, "
                                 "NDB016, NDB027) values ('01', '") +
                     number + "', '" + std::to_string(line) + "', '" + accounts[next(4)] + "', " +
                     direction + ", '" + (next(3) ? "RMB" : "USD") + "', " +
                     (next(2) ? "1" : "6.5") + ", " + std::to_string(next(1000)) + ".25, " +
                     std::to_string(next(1000)) + ".5, " + codes[next(5)] + ", " + codes[next(5)] +
                     ", " + std::to_string(next(3)) + ", 0, " + codes[next(3)] + ", " +
                     codes[next(2)] + ")");
      }
    db_->commit();
  }
};

// The working lines' read-back, on the voucher lines; and orders the other way round.
const char* const kSelects[] = {
    "select NDB005,NDB006,NDB007,NDB008,sum(NDB009) AS YB,sum(NDB010) AS BB,NDB011,NDB012,NDB013,"
    "NDB016,NDB027,NDB001,NDB002,NDB014=(case when NDB007='USD' then 0 else NDB014 end),"
    "NDB015=(case when NDB007='USD' then 0 else NDB015 end) from KJSNDB where NDB001=:NDB001 and "
    "NDB002=:NDB002 group by NDB001,NDB002,NDB005,NDB006,NDB007,NDB008,NDB011,NDB012,NDB013,"
    "NDB016,NDB027,NDB014,NDB015 order by NDB006 desc, NDB005 asc",
    "select NDB002, NDB005, NDB012, count(*) AS N from KJSNDB where NDB001 = :NDB001 group by "
    "NDB002, NDB005, NDB012 order by NDB012 desc",
    "select NDB005, NDB011, NDB012, sum(NDB010) AS BB from KJSNDB where NDB001 = :NDB001 and "
    "NDB002 = :NDB002 group by NDB012, NDB011, NDB005 having sum(NDB010) > 100 order by NDB005, "
    "NDB011 desc",
};

// Planned with one key (the default) and with the columns reordered.
TEST_F(GroupedOrder, SameRowsInTheSameOrderAsTheTranslation) {
  // Three gateways read the same ledger file: db_ with the default options, plain with planning
  // switched off as the reference, and columns, which plans but may not use the single key.
  sqldb::SqliteOptions asTranslated;
  asTranslated.planGroupedOrders = false;
  sqldb::SqliteOptions reordered;
  reordered.groupByOneKey = false;
  auto plain = sqldb::OpenSqliteGateway(path_, asTranslated);
  auto columns = sqldb::OpenSqliteGateway(path_, reordered);
  for (host::Gateway* planner : {db_.get(), columns.get()}) {
    // The cast to a reference throws if the gateway is of another type, so the test cannot go on
    // without sqliteText.
    auto& sqlite = dynamic_cast<sqldb::SqliteGateway&>(*planner);
    for (const char* select : kSelects) {
      SCOPED_TRACE(select);
      const std::string text(select);
      host::ParamRow params{std::string("01")};
      // The colon matters: the second select names the column NDB002 but has no such parameter, so
      // it gets one value only. The values stand in the order in which the parameters appear in
      // the text.
      if (text.find(":NDB002") != std::string::npos)
        params.emplace_back(std::string("20041200000002"));
      // Were the texts equal, the comparison of rows below would only set the translation against
      // itself.
      EXPECT_NE(sqlite.sqliteText(text),
                dynamic_cast<sqldb::SqliteGateway&>(*plain).sqliteText(text))
          << "planned";
      const auto planned = RowTexts(*planner->query(text, params));
      // Two empty results would also be equal, so the query has to return a fair number of groups.
      EXPECT_GT(planned.size(), 10u);
      // The rows are not sorted before comparing, so groups that tie in the written ORDER BY must
      // come in the same order too.
      EXPECT_EQ(planned, RowTexts(*plain->query(text, params)));
    }
  }
  // The two planners must also differ from each other, or the loop would have tried one form
  // twice.
  EXPECT_NE(dynamic_cast<sqldb::SqliteGateway&>(*db_).sqliteText(kSelects[0]),
            dynamic_cast<sqldb::SqliteGateway&>(*columns).sqliteText(kSelects[0]));
}

TEST_F(GroupedOrder, TheReadBackOfTheWorkingLinesIsPlanned) {
  db_->execute(data::kCreateWorkTable);
  auto& sqlite = dynamic_cast<sqldb::SqliteGateway&>(*db_);
  const std::string planned = sqlite.sqliteText(data::kSelectWorkLines);
  // NDB006 leads with 'd' because the read-back orders by it descending; NDB005 and the columns
  // after it ascend.
  const std::string key =
      "vgroupkey('daaaaaaaaaaa', \"#TMPNDB\".NDB006, \"#TMPNDB\".NDB005, \"#TMPNDB\".NDB007,";
  // The same key has to stand in both clauses, for one sort to serve the grouping and the
  // ordering.
  EXPECT_NE(planned.find("group by " + key), std::string::npos) << planned;
  EXPECT_NE(planned.find("order by " + key), std::string::npos) << planned;
  // Type and number are bound: they are no longer compared.
  EXPECT_NE(planned.find("\"#TMPNDB\".NDB014, \"#TMPNDB\".NDB015)"), std::string::npos) << planned;
  // Only the qualified name is looked for, as the key writes its columns. A bare NDB001 elsewhere
  // in the text, as in a condition, does not match.
  EXPECT_EQ(planned.find("\"#TMPNDB\".NDB001"), std::string::npos) << planned;
}

}  // namespace
}  // namespace dbtest
