// The ledger's two schemas: the T-SQL one for SQL Server declares what the SQLite one does
// (columns, types, NOT NULL, defaults, keys), and `init` through ODBC makes on SQLite the
// ledger that the embedded backend makes, refusing to overwrite one without --force.
#include <gtest/gtest.h>

#include <map>

#include "data/SchemaSqlServer.h"
#include "host/Errors.h"
#include "odbc/OdbcFixture.h"
#include "sql/ColumnType.h"
#include "sql/OdbcLedger.h"
#include "sql/TsqlTokenizer.h"

namespace odbctest {
namespace {

using sqldb::ColumnType;
using sqldb::Token;
using sqldb::TokenKind;

// Both schemas are brought to one form, a Table of Column under upper-case names, so that two
// unlike sources can be compared field by field. ReadCreateTable fills it from the text of a T-SQL
// statement, ReadSqliteTable from what a live SQLite database reports about itself. The first test
// compares the two after Canonical has evened out the type names. The second reads two SQLite
// ledgers the same way and compares their types and defaults as spelled.
struct Column {
  std::string type;
  bool notNull = false;
  std::string byDefault;  // the default's literal, without parentheses; empty when none
  int keyPosition = 0;    // 1, 2, ... in the primary key; 0 when not in it
};
using Table = std::map<std::string, Column>;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The token alone is upper-cased, so the word passed in must already be in capitals.
bool IsWord(const Token& token, const char* upperWord) {
  return token.kind == TokenKind::Word && Upper(token.value) == upperWord;
}

// The type as SQL Server reads it; an integer's width is SQLite's choice of name.
std::string Canonical(const std::string& declared) {
  const ColumnType t = sqldb::ParseColumnType(declared);
  // The slashes keep the numbers apart: length 1 with precision 12 gives 1/12, which cannot be
  // mistaken for 11/2.
  return std::to_string(static_cast<int>(t.kind)) + "/" + std::to_string(t.length) + "/" +
         std::to_string(t.precision) + "/" + std::to_string(t.scale);
}

// Strips one pair at a time, so ((0)) becomes (0) and then 0. It looks at the first and last
// character alone, so the text has to be a single value in parentheses.
std::string Unparenthesized(std::string text) {
  while (text.size() >= 2 && text.front() == '(' && text.back() == ')')
    text = text.substr(1, text.size() - 2);
  return text;
}

// Reads "CREATE TABLE name ( column type [NOT] NULL [DEFAULT(x)], ..., CONSTRAINT k
// PRIMARY KEY CLUSTERED (a, b) )".
std::pair<std::string, Table> ReadCreateTable(const std::string& statement) {
  const std::vector<Token> t = sqldb::TokenizeTsql(statement);
  // Any other statement gives an empty name, by which the caller skips it.
  if (t.size() < 4 || !IsWord(t[0], "CREATE") || !IsWord(t[1], "TABLE")) return {};
  Table table;
  std::size_t i = 4;  // after "CREATE TABLE name ("
  while (i < t.size() && !(t[i].isOp(")") && i + 1 == t.size())) {
    std::size_t end = i;
    // Finds the end of one definition. The comma in a type such as NUMERIC(20, 6) is at depth 1
    // and is passed over; the table's own closing parenthesis takes the depth to -1 and ends the
    // last definition.
    for (int depth = 0; end < t.size(); ++end) {
      if (t[end].isOp("(")) ++depth;
      if (t[end].isOp(")") && --depth < 0) break;
      if (depth == 0 && t[end].isOp(",")) break;
    }
    if (IsWord(t[i], "CONSTRAINT")) {
      int position = 0;
      // CONSTRAINT, PRIMARY and the like are words too, so a key column is known by being in the
      // table already. The columns must therefore stand before the constraint. For (a, b), a gets
      // position 1 and b gets 2.
      for (std::size_t k = i; k < end; ++k)
        if (t[k].kind == TokenKind::Word && table.count(Upper(t[k].value)))
          table[Upper(t[k].value)].keyPosition = ++position;
    } else {
      Column& column = table[Upper(t[i].value)];
      std::size_t k = i + 1;
      // The type is whatever stands before NOT, NULL or DEFAULT, joined without spaces.
      for (; k < end && !IsWord(t[k], "NOT") && !IsWord(t[k], "NULL") && !IsWord(t[k], "DEFAULT");
           ++k)
        column.type += t[k].text;
      // A bare NULL leaves notNull false. The default takes all tokens up to the end of the
      // definition, so DEFAULT must come last in it.
      for (; k < end; ++k) {
        if (IsWord(t[k], "NOT")) column.notNull = true;
        if (IsWord(t[k], "DEFAULT"))
          for (std::size_t d = k + 1; d < end; ++d) column.byDefault += t[d].text;
      }
      column.byDefault = Unparenthesized(column.byDefault);
    }
    i = end + 1;
  }
  return {Upper(t[2].value), table};
}

Table ReadSqliteTable(host::Gateway& db, const std::string& name) {
  Table table;
  // notnull is quoted because it is also an SQLite keyword. An unknown table gives no rows and so
  // an empty Table, which the caller has to check for.
  auto cursor =
      db.query("select name, type, \"notnull\", dflt_value, pk from pragma_table_info(:T)", {name});
  while (cursor->next()) {
    Column& column = table[Upper(std::get<std::string>(cursor->value(0)))];
    column.type = std::get<std::string>(cursor->value(1));
    column.notNull = std::get<std::int64_t>(cursor->value(2)) != 0;
    if (auto d = std::get_if<std::string>(&cursor->value(3)))
      column.byDefault = Unparenthesized(*d);
    // SQLite counts pk as keyPosition does: from 1 within the key, and 0 outside it.
    column.keyPosition = static_cast<int>(std::get<std::int64_t>(cursor->value(4)));
    // A key column is NOT NULL in SQL Server whatever it says.
    if (column.keyPosition > 0) column.notNull = true;
  }
  return table;
}

TEST_F(OdbcLedgerTest, TheSqlServerSchemaDeclaresWhatTheSqliteSchemaDoes) {
  std::map<std::string, Table> server;
  for (const std::string& statement : data::SqlServerLedgerSchema()) {
    auto [name, table] = ReadCreateTable(statement);
    if (!name.empty()) server[name] = table;
  }
  ASSERT_EQ(server.size(), data::LedgerTableNames().size());
  for (const std::string& name : data::LedgerTableNames()) {
    SCOPED_TRACE(name);
    const Table sqlite = ReadSqliteTable(*native_, name);
    ASSERT_FALSE(sqlite.empty());
    // operator[] adds an empty table for a name the T-SQL schema lacks, so a missing table fails
    // here, with 0 columns against at least 1.
    ASSERT_EQ(server[name].size(), sqlite.size());
    for (const auto& [columnName, column] : sqlite) {
      SCOPED_TRACE(columnName);
      ASSERT_TRUE(server[name].count(columnName));
      const Column& other = server[name].at(columnName);
      EXPECT_EQ(Canonical(other.type), Canonical(column.type));
      EXPECT_EQ(other.notNull || other.keyPosition > 0, column.notNull);
      EXPECT_EQ(other.byDefault, column.byDefault);
      EXPECT_EQ(other.keyPosition, column.keyPosition);
    }
  }
}

TEST_F(OdbcLedgerTest, InitThroughOdbcMakesTheEmbeddedBackendsLedger) {
  const std::string fresh = (dir_ / "fresh.sqlite").string();
  auto created =
      sqldb::OpenOdbcGateway("DRIVER=" + testsupport::SqliteOdbcDriver() + ";Database=" + fresh +
                             ";LoadExt=" + testsupport::ExactSumExtension());
  sqldb::CreateOdbcLedger(*created, false);
  auto made = sqldb::OpenSqliteGateway(fresh);
  for (const std::string& name : data::LedgerTableNames()) {
    SCOPED_TRACE(name);
    const Table mine = ReadSqliteTable(*made, name);
    const Table reference = ReadSqliteTable(*native_, name);
    ASSERT_EQ(mine.size(), reference.size());
    for (const auto& [columnName, column] : reference) {
      // Both sides are SQLite here, so the spelling itself must agree and Canonical is not used.
      EXPECT_EQ(mine.at(columnName).type, column.type) << columnName;
      EXPECT_EQ(mine.at(columnName).byDefault, column.byDefault) << columnName;
    }
  }
  auto indexes = [](host::Gateway& db) {
    std::string names;
    auto cursor = db.query("select name from sqlite_master where type = 'index' order by name");
    while (cursor->next()) names += std::get<std::string>(cursor->value(0)) + " ";
    return names;
  };
  EXPECT_EQ(indexes(*made), indexes(*native_));

  // An existing ledger is kept unless forced.
  made->execute("insert into KJSNUA (NUA001) values ('01')");
  try {
    sqldb::CreateOdbcLedger(*created, false);
    FAIL() << "overwrote a ledger";
  } catch (const host::DbError& error) {
    EXPECT_NE(std::string(error.what()).find("Ledger exists"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("(use --force)"), std::string::npos);
  }
  auto count = [&] {
    auto cursor = made->query("select count(*) from KJSNUA");
    cursor->next();
    return std::get<std::int64_t>(cursor->value(0));
  };
  // The row is still there, so the refusal came before anything was emptied.
  EXPECT_EQ(count(), 1);
  sqldb::CreateOdbcLedger(*created, true);
  EXPECT_EQ(count(), 0);
}

}  // namespace
}  // namespace odbctest
