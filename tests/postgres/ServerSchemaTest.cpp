// The ledger's schema on PostgreSQL: `init` through ODBC makes the tables, columns, types,
// defaults and keys of the embedded ledger, refuses to overwrite a ledger without --force, and
// gives the balance query's period range an index.
#include <gtest/gtest.h>

#include <map>

#include "data/SchemaSqlServer.h"
#include "host/Errors.h"
#include "postgres/PostgresFixture.h"
#include "sql/ColumnType.h"
#include "sql/OdbcDialect.h"
#include "support/VolhostProcess.h"

namespace pgtest {
namespace {

// Reads each ledger table's columns from both engines' catalogs into the same neutral form and
// compares them, then tries re-creation and the query plan. SqliteTable and PostgresTable each
// fill a Table keyed by upper-case column name, passing types through Canonical and defaults
// through Literal so that differences of spelling drop out. The remaining tests change the
// server's ledger: one replaces it with and without force, the other fills the balance table and
// looks for the index in the plan.
struct Column {
  std::string type;  // canonical: kind/length/precision/scale
  bool notNull = false;
  std::string byDefault;  // the literal, without parentheses or a cast
  int keyPosition = 0;
  bool operator==(const Column&) const = default;
};
using Table = std::map<std::string, Column>;

// PostgreSQL folds unquoted names to lower case, so both readers key their maps by this form. The
// cast to unsigned char is needed because toupper is undefined for negative values.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Canonical(const std::string& declared) {
  const sqldb::ColumnType t = sqldb::ParseColumnType(declared);
  // An integer's width is SQLite's choice of name.
  return std::to_string(static_cast<int>(t.kind)) + "/" + std::to_string(t.length) + "/" +
         std::to_string(t.precision) + "/" + std::to_string(t.scale);
}

// "(0)", "'F'::character varying" -> "0", "'F'".
std::string Literal(std::string text) {
  // The cast goes first, so that a closing parenthesis inside a type such as numeric(8,4) is gone
  // before the ends are compared. The size test below keeps front() and back() off an empty
  // string.
  if (const std::size_t cast = text.find("::"); cast != std::string::npos) text.resize(cast);
  while (text.size() >= 2 && text.front() == '(' && text.back() == ')')
    text = text.substr(1, text.size() - 2);
  return text;
}

// NULL, like any value that is neither text nor a whole number, becomes the empty string, so a
// column without a default compares equal on both sides.
std::string Text(const host::DbValue& value) {
  if (auto text = std::get_if<std::string>(&value)) return *text;
  if (auto whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  return "";
}

Table SqliteTable(host::Gateway& db, const std::string& name) {
  Table table;
  auto cursor =
      db.query("select name, type, \"notnull\", dflt_value, pk from pragma_table_info(:T)", {name});
  while (cursor->next()) {
    Column& column = table[Upper(Text(cursor->value(0)))];
    column.type = Canonical(Text(cursor->value(1)));
    column.keyPosition = static_cast<int>(std::get<std::int64_t>(cursor->value(4)));
    // SQLite can report a key column as nullable, while PostgreSQL marks primary key columns NOT
    // NULL. Key membership therefore counts as NOT NULL here, which is why keyPosition is set
    // first.
    column.notNull = std::get<std::int64_t>(cursor->value(2)) != 0 || column.keyPosition > 0;
    column.byDefault = Literal(Text(cursor->value(3)));
  }
  return table;
}

// A missing table gives an empty map, because to_regclass then yields NULL and no row matches. The
// key position is the column number's place in the index's list: with indkey "1 3", column 3 is at
// position 2, and a column outside the key gets 0 as in SQLite.
Table PostgresTable(host::Gateway& db, const std::string& name) {
  Table table;
  auto cursor = db.query(
      "select a.attname, format_type(a.atttypid, a.atttypmod) AS T, a.attnotnull AS NN,"
      " pg_get_expr(d.adbin, d.adrelid) AS D,"
      " coalesce(array_position(string_to_array(cast(i.indkey as text), ' '),"
      " cast(a.attnum as text)), 0) AS K"
      " from pg_attribute a left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum ="
      " a.attnum left join pg_index i on i.indrelid = a.attrelid and i.indisprimary"
      " where a.attrelid = to_regclass(:T) and a.attnum > 0 and not a.attisdropped",
      {name});
  while (cursor->next()) {
    Column& column = table[Upper(Text(cursor->value(0)))];
    column.type = Canonical(sqldb::PostgresDeclaredType(Text(cursor->value(1))));
    column.notNull = Text(cursor->value(2)) == "1";
    column.byDefault = Literal(Text(cursor->value(3)));
    // Going through Text accepts the position as a number or as text; the query's coalesce keeps
    // NULL from reaching stoll.
    column.keyPosition = static_cast<int>(std::stoll(Text(cursor->value(4))));
  }
  return table;
}

TEST_F(PostgresLedgerTest, InitMakesTheEmbeddedLedgersTables) {
  for (const std::string& name : data::LedgerTableNames()) {
    SCOPED_TRACE(name);
    const Table sqlite = SqliteTable(*native_, name);
    const Table server = PostgresTable(*pg_, name);
    ASSERT_FALSE(sqlite.empty());
    // Equal sizes, together with finding every embedded name on the server below, prove that
    // neither side has an extra column.
    ASSERT_EQ(server.size(), sqlite.size());
    for (const auto& [columnName, column] : sqlite) {
      SCOPED_TRACE(columnName);
      ASSERT_TRUE(server.count(columnName));
      const Column& other = server.at(columnName);
      EXPECT_EQ(other.type, column.type);
      EXPECT_EQ(other.notNull, column.notNull);
      EXPECT_EQ(other.byDefault, column.byDefault);
      EXPECT_EQ(other.keyPosition, column.keyPosition);
    }
  }
}

TEST_F(PostgresLedgerTest, InitKeepsALedgerUnlessForced) {
  // This row is the marker: it must survive the refused call and be gone after the forced one.
  pg_->execute("insert into KJSNUA (NUA001) values ('01')");
  try {
    sqldb::CreateOdbcLedger(*pg_, false);
    FAIL() << "overwrote a ledger";
  } catch (const host::DbError& error) {
    EXPECT_NE(std::string(error.what()).find("Ledger exists"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("(use --force)"), std::string::npos);
  }
  EXPECT_EQ(Count(*pg_, "KJSNUA"), 1);
  sqldb::CreateOdbcLedger(*pg_, true);
  EXPECT_EQ(Count(*pg_, "KJSNUA"), 0);

  // The same through volhost, with the demo company.
  const std::string odbc = database_->connectionString();
  // KJSNUA is empty by now, so this refusal shows that a ledger without voucher types still counts
  // as existing.
  auto again = testsupport::RunVolhost({"init", "--odbc", odbc, "--demo"});
  EXPECT_EQ(again.exitCode, 1) << again.err;
  EXPECT_NE(again.err.find("(use --force)"), std::string::npos) << again.err;
  auto forced = testsupport::RunVolhost({"init", "--odbc", odbc, "--demo", "--force"});
  ASSERT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(forced.err, "");
  auto listed = testsupport::RunVolhost({"vouchers", "--odbc", odbc});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_NE(listed.out.find("01-20041200000002"), std::string::npos) << listed.out;
}

// The balance query's range is on the period key (NFA002 || NFA003): an index of that key
// reads the closed year's rows, not the ledger's.
TEST_F(PostgresLedgerTest, AnIndexServesThePeriodRange) {
  // Makes 200 accounts by 12 months by 30 years, 1990 to 2019. For example, n = 60200 gives
  // account A0, year 2015 and month 02. The range queried holds 2,400 of the 72,000 rows, few
  // enough for an index to pay off.
  pg_->executeNative(
      "insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012) select 'A' || (n % 200),"
      " cast(1990 + n / 2400 as varchar), lpad(cast(1 + (n / 200) % 12 as varchar), 2, '0'),"
      " n, 0 from generate_series(0, 71999) as n");
  // The planner needs fresh statistics to see how small a share of the rows the range selects.
  pg_->executeNative("analyze KJSNFA");
  auto plan = pg_->query(
      "explain select NFA001, sum(NFA011 - NFA012) AS B from KJSNFA where (NFA002||NFA003)"
      " between :KEYFIRST and :KEYLAST group by NFA001",
      {"201501", "201512"});
  std::string text;
  while (plan->next()) text += Text(plan->value(0)) + "\n";
  EXPECT_NE(text.find("ix_kjsnfa_periodkey"), std::string::npos) << text;
}

}  // namespace
}  // namespace pgtest
