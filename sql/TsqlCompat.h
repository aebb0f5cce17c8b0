#pragma once
// The T-SQL compatibility layer: the plug-in's statements are SQL Server's T-SQL; this turns
// exactly the constructs they use into SQLite and refuses every other T-SQL construct with
// host::UnsupportedSqlError. For PostgreSQL it keeps the text and refuses the T-SQL that
// PostgreSQL would read otherwise; what PostgreSQL runs instead is declared statement by
// statement. It also tells the backend what each ":NAME" placeholder writes and what each
// select item is, so that the backend can give SQL Server's write checks, result types and
// result names.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/Export.h"

namespace sqldb {

// A column of a table named in a statement; a temporary table keeps its '#' ("#TMPNDB").
struct ColumnRef {
  std::string table;
  std::string column;
  bool empty() const { return column.empty(); }
};

// The declared type of `column` in `table`, or nullopt when the table has no such column.
using SchemaLookup =
    std::function<std::optional<std::string>(const std::string& table, const std::string& column)>;

enum class StatementKind { Select, Insert, Update, Delete, Create, Drop, Alter, Other };

// What a select item is, for typing a result column that has no declared type.
struct SelectItem {
  enum class Kind {
    Unknown,
    Column,          // a column itself
    Sum,             // sum(...)
    Count,           // count(...)
    MaxMin,          // max(column) or min(column)
    IntegerLiteral,  // 1
    RealLiteral,     // 1.5
    TextLiteral,     // 'x'
    Case,            // case ... end
  };
  Kind kind = Kind::Unknown;
  ColumnRef column;                      // Column and MaxMin (table empty when unresolved)
  std::vector<ColumnRef> resultColumns;  // Case: the columns its branches give
  bool caseInteger = false;              // Case: a branch gives an integer literal
  bool caseReal = false;                 // Case: a branch gives a real literal
  bool caseText = false;                 // Case: a branch gives a text literal
  int textBytes = 0;                     // TextLiteral: its length
  // The result column's name as the statement spells it: its alias, or the column it is;
  // empty when the statement names it not (an expression without an alias).
  std::string name;
};

struct Translation {
  std::string sql;  // the text for the target; placeholders are '?', bound by appearance
  StatementKind kind = StatementKind::Other;
  std::size_t parameterCount = 0;
  // Per placeholder, the column that it writes (INSERT values, UPDATE SET); empty otherwise.
  std::vector<ColumnRef> parameterTargets;
  // Per result column of a SELECT; empty when the list does not map one to one ("*").
  std::vector<SelectItem> selectItems;
  // Of a declared form run for a statement: per placeholder, the place of the statement's value
  // that it binds (a form may bind one value twice). Empty: the K-th binds the K-th value.
  std::vector<std::size_t> parameterSources;

  bool changesSchema() const {
    return kind == StatementKind::Create || kind == StatementKind::Drop ||
           kind == StatementKind::Alter;
  }
};

enum class SqlTarget {
  Sqlite,     // translate to SQLite, refuse what is not translated
  SqlServer,  // keep the T-SQL; only the placeholders become '?'
  Postgres,   // keep the text, placeholders '?'; refuse the T-SQL that PostgreSQL misreads
};

// Translates one statement. `schema` resolves column types for text concatenation with '+';
// without it '+' stays arithmetic. Raises host::UnsupportedSqlError for T-SQL that SQLite does
// not get, host::DbError for a text that does not tokenize.
VOLHOST_API Translation TranslateTsql(const std::string& tsql, const SchemaLookup& schema = {},
                                      SqlTarget target = SqlTarget::Sqlite);

// The table that a text drops when it is the drop-if-exists batch ("if exists (select * from
// dbo.sysobjects where id = object_id(N'[dbo].[X]') and OBJECTPROPERTY(id, N'IsUserTable') =
// 1) drop table [dbo].[X]"), with its '#' ("#TMPNDB"); nothing for any other text.
VOLHOST_API std::optional<std::string> DropIfExistsTable(const std::string& tsql);

}  // namespace sqldb
