/*
 * Checks that the demo ledger is reproducible and fit for a year-end carry-forward. SetUp fills it
 * through the session's gateway before each test, and the tests then read it back through the same
 * session. One compares two complete dumps; the other runs the balance query put together from the
 * statement texts in data and examines its rows.
 */
#include "SessionFixture.h"
#include "app/DemoLedger.h"
#include "data/Names.h"
#include "data/Statements.h"
#include "host/DataSet.h"
#include "host/Helpers.h"

namespace runtimetest {
namespace {

class DemoLedgerTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    runtime::FillDemoLedger(session->gateway());
  }

  std::string Dump() {
    std::string dump;
    // Each select is ordered by its key columns, so the dump depends on the rows' contents and not
    // on the order in which SQLite happens to return them.
    for (const char* select :
         {"select * from KJSNBA order by NBA001", "select * from KJSNUA order by NUA001",
          "select * from KJSNAB order by NAB001, NAB002",
          "select * from KJSNFA order by NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007,"
          " NFA008, NFA009",
          "select * from KJSNDA order by NDA001, NDA002",
          "select * from KJSNDB order by NDB001, NDB002, NDB003",
          "select * from HOSTPARAM order by PNODE, PKEY"})
      dump += session->GetSQLData(select, 0);
    return dump;
  }
};

TEST_F(DemoLedgerTest, IsTheSameEveryTime) {
  const std::string first = Dump();
  // Repeats the base set-up as well as the filling; the first dump is a string of its own and
  // outlives it.
  SetUp();
  EXPECT_EQ(Dump(), first);
}

TEST_F(DemoLedgerTest, IsReadyForTheDecemberCarryForward) {
  EXPECT_EQ(session->GetInfo(7, "CFA002"), "2004");
  EXPECT_EQ(session->GetInfo(7, "CFA003"), "12");
  EXPECT_EQ(session->GetInfo(1, "ID"), "admin");
  EXPECT_EQ(session->OpenValidate("KJSNAB", "001", {"2004", "02"}, {"NAB004"}, "", false),
            "20040229");
  EXPECT_EQ(session->OpenValidate("KJSNDA", "002", {}, {"NDA001", "NDA002"}, "", false), "")
      << "every voucher of the demo is posted";

  // The balance query of the carry-forward finds rows of every kind, and few enough for one
  // voucher.
  auto select =
      host::GenStartEndSQL(data::kSelectBalances, data::kPeriodKeyExpression, "200401", "200412");
  // Grouping and then having must follow the period condition, as SQL fixes the order of these
  // clauses.
  select += data::kGroupBalances;
  select += data::kHavingBalances;
  host::TurADOQueryView* rows = session->DoMyQuery(select);
  EXPECT_GT(rows->RecordCount(), 20);
  EXPECT_LE(rows->RecordCount(), data::kMaxBalanceRows);
  // Each flag is or-ed over the rows, so a single row of that kind is enough, while the account
  // checks in the loop apply to every row.
  bool dollars = false, quantities = false, departments = false, noProfitCurrency = false;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const std::string account = rows->FieldByName("NFA001").AsString();
    EXPECT_TRUE(account[0] == '6') << account;
    EXPECT_NE(account, "6801") << "not carried forward";
    EXPECT_NE(account, "6901") << "NBA010 is not F";
    dollars |= rows->FieldByName("NFA004").AsString() == "USD";
    quantities |= rows->FieldByName("NUM").AsFloat() != 0;
    departments |= !rows->FieldByName("NFA006").AsString().empty();
    noProfitCurrency |= rows->FieldByName("BNBA013").AsString() != "T";
  }
  EXPECT_TRUE(dollars);
  EXPECT_TRUE(quantities);
  EXPECT_TRUE(departments);
  EXPECT_TRUE(noProfitCurrency);
}

}  // namespace
}  // namespace runtimetest
