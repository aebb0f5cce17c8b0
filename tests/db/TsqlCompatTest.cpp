/*
 * Checks the translation of T-SQL statements for three targets: SQLite, used when no target is
 * passed, PostgreSQL and SQL Server. Two tables of cases drive the parameterised tests, one of
 * statements with their expected text and one of statements that must be refused. The plain tests
 * after them look at the rest of the result: how many placeholders there are, which column a
 * placeholder writes to, and what kind of value a select item is. All of them pass the same schema
 * lookup, whose declared types decide, for example, whether '+' joins texts or adds numbers. The
 * statements are compared as text and not run.
 */
#include <gtest/gtest.h>

#include <map>

#include "host/Errors.h"
#include "sql/TsqlCompat.h"

namespace dbtest {
namespace {

using sqldb::SchemaLookup;
using sqldb::SelectItem;
using sqldb::SqlTarget;
using sqldb::TranslateTsql;

// Two tables: T with text columns T1, T2 and numbers N1, N2; U with text U1.
const SchemaLookup kSchema = [](const std::string& table,
                                const std::string& column) -> std::optional<std::string> {
  // Built at the first call and kept for later ones. Keys match exactly, letter case included, so
  // "t" would not find "T".
  static const std::map<std::pair<std::string, std::string>, std::string> columns = {
      {{"T", "T1"}, "varchar(4)"}, {{"T", "T2"}, "varchar(2)"},  {{"T", "N1"}, "NUMERIC(14,4)"},
      {{"T", "N2"}, "INT"},        {{"U", "U1"}, "varchar(10)"}, {{"#W", "W1"}, "varCHAR(3)"}};
  auto found = columns.find({table, column});
  // An unlisted column gives no type instead of an error. The tests rely on this: W2 and W3 of #W
  // are used in statements but have no entry here.
  if (found == columns.end()) return std::nullopt;
  return found->second;
};

// The expected text is compared whole, so spacing and letter case count: "Drop Table" keeps its
// capitals.
struct TranslateCase {
  const char* tsql;
  const char* sqlite;
};

// Holds no state; it ties the parameter type to the suite name that TEST_P and the instantiation
// share.
class Translates : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(Translates, ToSqlite) {
  EXPECT_EQ(TranslateTsql(GetParam().tsql, kSchema).sql, GetParam().sqlite);
}

// Without a target argument these are SQLite translations. A chain of '+' is judged from the left:
// in N2+T1+T2 the first pair already gives a number, so the second '+' adds too, while T1+'-'+T2
// is text at both steps. The difference of two columns goes to vsum_diff as two arguments, but
// N1-N2-N1 stays one argument of vsum. A name used twice, like :A, becomes two question marks, and
// ':A' inside quotes stays text.
INSTANTIATE_TEST_SUITE_P(
    Cases, Translates,
    ::testing::Values(
        // Standard SQL passes as written.
        TranslateCase{"select T1, N1 from T where T2 = 'a''b' order by T1 desc",
                      "select T1, N1 from T where T2 = 'a''b' order by T1 desc"},
        TranslateCase{" select 1 ;", "select 1"},
        TranslateCase{"select T1 from T where T1 like :P escape '\\'",
                      "select T1 from T where T1 like ? escape '\\'"},
        TranslateCase{"update T set T1 = :A where T2 = :A and T1 <> ':A'",
                      "update T set T1 = ? where T2 = ? and T1 <> ':A'"},
        TranslateCase{"select T1 -- why\r\nfrom /* a /* b */ c */ T", "select T1 from T"},
        TranslateCase{"select N'it''s'", "select 'it''s'"},
        // The working table is this connection's temporary table; stored in the order of its
        // primary key, it has no rowid.
        TranslateCase{
            "CREATE TABLE #W( W1 varCHAR(3), CONSTRAINT PK_W PRIMARY KEY CLUSTERED (W1) )",
            "CREATE TEMP TABLE temp.\"#W\"( W1 varCHAR(3), CONSTRAINT PK_W PRIMARY KEY (W1) ) "
            "WITHOUT ROWID"},
        TranslateCase{
            "CREATE TABLE #W( W1 varCHAR(3), CONSTRAINT PK_W PRIMARY KEY NONCLUSTERED (W1) )",
            "CREATE TEMP TABLE temp.\"#W\"( W1 varCHAR(3), CONSTRAINT PK_W PRIMARY KEY (W1) )"},
        TranslateCase{"create table #W(W2 CHAR(24) NULL DEFAULT(convert(varchar,getdate(),121)))",
                      "create TEMP table temp.\"#W\"(W2 CHAR(24) NULL "
                      "DEFAULT(vnow121()))"},
        TranslateCase{"Drop Table #W", "Drop Table temp.\"#W\""},
        TranslateCase{"select W1 from #W", "select W1 from temp.\"#W\""},
        TranslateCase{" truncate table #W ", "DELETE FROM temp.\"#W\""},
        TranslateCase{
            "IF EXISTS(SELECT * FROM dbo.sysobjects WHERE id=OBJECT_ID(N'[dbo].[#W]') AND "
            "objectproperty(id,N'IsUserTable')=1) DROP TABLE [dbo].[#W]",
            "DROP TABLE IF EXISTS temp.\"#W\""},
        // alias = expression
        TranslateCase{"select MAXNO = max(T1) from T", "select max(T1) AS MAXNO from T"},
        TranslateCase{"select T1,N1=(case when T2='2' then 0 else N1 end),N2 from T",
                      "select T1,(case when T2='2' then 0 else N1 end) AS N1,N2 from T"},
        // '+' of two texts is concatenation; of numbers, addition.
        TranslateCase{"select T1 from T where (T1+T2) between :A and :B",
                      "select T1 from T where (T1||T2) between ? and ?"},
        TranslateCase{"select T1+'-'+T2 from T", "select T1||'-'||T2 from T"},
        TranslateCase{"select A.T1+B.U1 from T A, U AS B", "select A.T1||B.U1 from T A, U AS B"},
        TranslateCase{"select N1+N2, T1+N2, N1+T1 from T", "select N1+N2, T1+N2, N1+T1 from T"},
        TranslateCase{"select N2+T1+T2 from T", "select N2+T1+T2 from T"},
        TranslateCase{"select 'a'+'b'", "select 'a'||'b'"},
        // Sums are exact.
        TranslateCase{"select sum(N1) AS S, SUM(N1*2) from T having SUM(N1) <> 0",
                      "select vsum(N1) AS S, vsum(N1*2) from T having vsum(N1) <> 0"},
        TranslateCase{"select sum(A.N1-N2), sum(N1-N2-N1) from T A",
                      "select vsum_diff(A.N1,N2), vsum(N1-N2-N1) from T A"}));

// The construct is searched for in the message with letter case respected: a keyword is expected
// in capitals even where the statement has "top", a name as it was written.
struct RefuseCase {
  const char* tsql;
  const char* construct;  // the refusal names it
};

class Refuses : public ::testing::TestWithParam<RefuseCase> {};

// Passes only on UnsupportedSqlError; an exception of another type leaves the body and GoogleTest
// reports it as a failure.
TEST_P(Refuses, WithTheConstructNamed) {
  try {
    TranslateTsql(GetParam().tsql, kSchema);
    // Reached when nothing was thrown. Without it a statement that translates would pass
    // unnoticed.
    ADD_FAILURE() << "translated: " << GetParam().tsql;
  } catch (const host::UnsupportedSqlError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().construct), std::string::npos)
        << e.what() << " for " << GetParam().tsql;
    // SQLSTATE 42000 is the standard class for a syntax error or access rule violation.
    EXPECT_EQ(e.state(), "42000");
  }
}

// Several entries are close neighbours of statements that translate. The current time in style 121
// is accepted as a column default, but style 112 is refused there and in a select. The guarded
// DROP TABLE is accepted for #W and refused for KJSNDA. A closing semicolon passes, a second
// statement after it does not. A '?' in the input is refused; in the output it could not be told
// from the marks put in for named parameters.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refuses,
    ::testing::Values(
        RefuseCase{"select top 1 T1 from T", "TOP"},
        RefuseCase{"select isnull(T1,'') from T", "ISNULL"},
        RefuseCase{"select getdate()", "GETDATE"},
        RefuseCase{"select convert(varchar,getdate(),112)", "CONVERT"},
        RefuseCase{"create table #W(W1 char(8) default(convert(varchar,getdate(),112)))",
                   "CONVERT"},
        RefuseCase{"select T1 from T where N2 = @n", "@n"},
        RefuseCase{"select [T1] from T", "[T1]"}, RefuseCase{"select T1 from T\nGO", "GO"},
        RefuseCase{"if 1 = 1 select 1", "IF"},
        RefuseCase{
            "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[KJSNDA]') "
            "and OBJECTPROPERTY(id, N'IsUserTable') = 1) drop table [dbo].[KJSNDA]",
            "KJSNDA"},
        RefuseCase{"update T set N2 += 1", "+="}, RefuseCase{"select T1 from ##W", "##W"},
        RefuseCase{"select T1 from dbo.T", "dbo.T"}, RefuseCase{"set nocount on", "SET"},
        RefuseCase{"select T1 into X from T", "INTO"},
        RefuseCase{"delete from T; delete from U", "More than one statement"},
        RefuseCase{"select T1 from T where T2 = ?", "'?'"},
        RefuseCase{"select T1 from T where N1 !< 0", "!<"},
        RefuseCase{"select len(T1) from T", "LEN"},
        // Only a temporary table of the connection is emptied.
        RefuseCase{"truncate table KJSNDA", "TRUNCATE"}, RefuseCase{"truncate table ##W", "##W"},
        RefuseCase{"truncate table #W, #X", "TRUNCATE"}));

TEST(TsqlCompat, PlaceholdersCountByAppearance) {
  auto t =
      TranslateTsql("select T1 from T where T1 = :A or T2 = :A or T1 = ':B' or T2 = :C", kSchema);
  // :A counts twice and :C once; ':B' is a text literal and does not count.
  EXPECT_EQ(t.parameterCount, 3u);
  // There is one entry per placeholder even in a select, where no column is written.
  EXPECT_EQ(t.parameterTargets.size(), 3u);
}

TEST(TsqlCompat, InsertAndUpdatePlaceholdersKnowTheirColumns) {
  // The literal 'x' takes the place of W2 but is no placeholder, so :C must be matched to W3 by
  // its position in the row. The second row starts again at W1, and :F, wrapped in a function, has
  // no column of its own.
  auto insert = TranslateTsql(
      "insert into #W (W1, W2, W3) values (:A, 'x', :C), (:D, :E, upper(:F))", kSchema);
  ASSERT_EQ(insert.parameterTargets.size(), 5u);
  std::vector<std::string> columns;
  for (const auto& ref : insert.parameterTargets)
    columns.push_back(ref.empty() ? "-" : ref.table + "." + ref.column);
  // A "-" marks an empty reference, so the list shows order and gaps together.
  EXPECT_EQ(columns, (std::vector<std::string>{"#W.W1", "#W.W3", "#W.W1", "#W.W2", "-"}));

  // Only a placeholder that is the whole assigned value has a target: :B is part of a sum and :D
  // belongs to the condition. The prefix in T.N2 does not change the column found.
  auto update =
      TranslateTsql("update T set T1 = :A, N1 = N1 + :B, T.N2 = :C where T2 = :D", kSchema);
  columns.clear();
  for (const auto& ref : update.parameterTargets)
    columns.push_back(ref.empty() ? "-" : ref.table + "." + ref.column);
  EXPECT_EQ(columns, (std::vector<std::string>{"T.T1", "-", "T.N2", "-"}));
}

TEST(TsqlCompat, SelectItemsSayWhatTheyAre) {
  using K = SelectItem::Kind;
  auto t = TranslateTsql(
      "select sum(N1) AS S, MAXNO = max(A.T1), 1, 1.5 X, 'ab', T2, "
      "(case when T2='2' then 0 else N1 end) AS C, count(*), N1 * 2 from T A",
      kSchema);
  // Stops the test here on a wrong count, since the lines below index up to 8.
  ASSERT_EQ(t.selectItems.size(), 9u);
  EXPECT_EQ(t.selectItems[0].kind, K::Sum);
  EXPECT_EQ(t.selectItems[1].kind, K::MaxMin);
  EXPECT_EQ(t.selectItems[1].column.table, "T");  // through the alias
  EXPECT_EQ(t.selectItems[1].column.column, "T1");
  EXPECT_EQ(t.selectItems[2].kind, K::IntegerLiteral);
  EXPECT_EQ(t.selectItems[3].kind, K::RealLiteral);
  EXPECT_EQ(t.selectItems[4].kind, K::TextLiteral);
  // Counts the content 'ab' without its quotes.
  EXPECT_EQ(t.selectItems[4].textBytes, 2);
  EXPECT_EQ(t.selectItems[5].kind, K::Column);
  // T2 has no prefix in the statement; its table comes from the FROM clause.
  EXPECT_EQ(t.selectItems[5].column.table, "T");
  EXPECT_EQ(t.selectItems[6].kind, K::Case);
  EXPECT_TRUE(t.selectItems[6].caseInteger);
  // The branches give the literal 0 and N1. T2 is used in the condition alone, so it is not a
  // result column.
  ASSERT_EQ(t.selectItems[6].resultColumns.size(), 1u);
  EXPECT_EQ(t.selectItems[6].resultColumns[0].column, "N1");
  EXPECT_EQ(t.selectItems[7].kind, K::Count);
  // Arithmetic on a column is none of the recognised kinds.
  EXPECT_EQ(t.selectItems[8].kind, K::Unknown);

  // A star stands for a number of columns that the text does not tell, so positions after it are
  // unknown and even T1 is not reported.
  EXPECT_TRUE(TranslateTsql("select *, T1 from T", kSchema).selectItems.empty());
}

// PostgreSQL reads the host's statements as written; the T-SQL that it would read otherwise
// is refused, never sent.
TEST(TsqlCompat, PostgresTargetKeepsTheTextAndRefusesWhatItWouldMisread) {
  // The N prefix of the literal survives for this target, whereas the SQLite translation drops it.
  const std::string sql =
      "select T1 AS A, sum(N1) S, T2, count(*) from T where T1 like :P escape '\\' and "
      "N'x' <> T2 group by T1, T2";
  auto t = TranslateTsql(sql, kSchema, SqlTarget::Postgres);
  EXPECT_EQ(t.sql,
            "select T1 AS A, sum(N1) S, T2, count(*) from T where T1 like ? escape '\\' and "
            "N'x' <> T2 group by T1, T2");
  ASSERT_EQ(t.selectItems.size(), 4u);
  EXPECT_EQ(t.selectItems[0].name, "A");
  EXPECT_EQ(t.selectItems[1].name, "S");
  EXPECT_EQ(t.selectItems[1].kind, SelectItem::Kind::Sum);
  EXPECT_EQ(t.selectItems[2].name, "T2");
  // An expression without an alias has an empty name; the plain column before it is named after
  // itself.
  EXPECT_EQ(t.selectItems[3].name, "");
  for (const char* tsql : {"select A = T1 from T", "select T1 + T2 from T", "select * from #W",
                           "CREATE TABLE X (A INT, CONSTRAINT PK PRIMARY KEY CLUSTERED (A))",
                           "select getdate()", "truncate table #W", "select top 1 T1 from T",
                           "select [T1] from T", "select T1 into X from T"}) {
    // Adds the statement to a failure message, as all rounds of the loop share the same lines.
    SCOPED_TRACE(tsql);
    try {
      TranslateTsql(tsql, kSchema, SqlTarget::Postgres);
      ADD_FAILURE() << "not refused";
    } catch (const host::UnsupportedSqlError& error) {
      // Checks the common wording alone, not which construct was refused.
      EXPECT_NE(std::string(error.what()).find("is not supported on PostgreSQL"), std::string::npos)
          << error.what();
    }
  }
  // Numbers still add.
  EXPECT_EQ(TranslateTsql("select N1 + N2 from T", kSchema, SqlTarget::Postgres).sql,
            "select N1 + N2 from T");
}

TEST(TsqlCompat, SqlServerTargetKeepsTheTextButThePlaceholders) {
  // TOP, the "alias =" form, the comment with its line break and #W are all native to this target
  // and must come out untouched.
  const std::string tsql = "select top 1 MAXNO = max(T1) -- c\nfrom #W where T1 like :S and T2=:T";
  auto t = TranslateTsql(tsql, kSchema, SqlTarget::SqlServer);
  EXPECT_EQ(t.sql, "select top 1 MAXNO = max(T1) -- c\nfrom #W where T1 like ? and T2=?");
  EXPECT_EQ(t.parameterCount, 2u);
  ASSERT_EQ(t.selectItems.size(), 1u);
  // The item is still analysed behind "top 1" and the alias, although the text is not rewritten.
  EXPECT_EQ(t.selectItems[0].kind, SelectItem::Kind::MaxMin);
}

}  // namespace
}  // namespace dbtest
