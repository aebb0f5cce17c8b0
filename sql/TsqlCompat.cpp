#include "sql/TsqlCompat.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "host/Errors.h"
#include "sql/ColumnType.h"
#include "sql/TsqlTokenizer.h"

namespace sqldb {

namespace {

using Kind = TokenKind;

std::string QuoteText(const std::string& value) {
  std::string out = "'";
  for (char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string TempTableName(const std::string& name) { return "temp.\"" + name + "\""; }

// T-SQL words that SQLite lacks or reads otherwise. Functions only count before '('.
const std::set<std::string> kRefusedWords = {
    "TOP",   "NOLOCK",  "GO",        "IF",      "DECLARE",      "EXEC",     "EXECUTE",
    "PRINT", "WHILE",   "RAISERROR", "TRAN",    "MERGE",        "OUTPUT",   "TRUNCATE",
    "PIVOT", "UNPIVOT", "OPENQUERY", "WAITFOR", "NONCLUSTERED", "CLUSTERED"};
const std::set<std::string> kRefusedFunctions = {
    "ISNULL",   "GETDATE", "CONVERT",   "DATEADD",        "DATEDIFF",       "DATEPART",
    "DATENAME", "LEN",     "CHARINDEX", "OBJECT_ID",      "OBJECTPROPERTY", "NEWID",
    "IDENTITY", "STUFF",   "ISNUMERIC", "SCOPE_IDENTITY", "DATALENGTH",     "SPACE"};
// Words that open a statement SQLite does not have in this form.
const std::set<std::string> kRefusedFirstWords = {"SET",      "BEGIN", "COMMIT",
                                                  "ROLLBACK", "SAVE",  "USE"};
// Words that end a table reference, so they are not its alias.
const std::set<std::string> kClauseWords = {
    "WHERE",  "ON",    "LEFT",   "RIGHT",   "INNER",   "OUTER", "FULL",   "CROSS",     "JOIN",
    "GROUP",  "ORDER", "HAVING", "SET",     "VALUES",  "UNION", "EXCEPT", "INTERSECT", "LIMIT",
    "SELECT", "WITH",  "USING",  "NATURAL", "DEFAULT", "AS",    "FROM",   "INTO",      "END"};
const std::set<std::string> kCompoundAssignments = {"+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="};

// "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[X]') and
// OBJECTPROPERTY(id, N'IsUserTable') = 1) drop table [dbo].[X]": the table X it drops, or
// nothing when the tokens are not this batch.
std::optional<std::string> MatchDropIfExistsBatch(const std::vector<Token>& tokens) {
  static const std::vector<Token> pattern = TokenizeTsql(
      "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[*]') and "
      "OBJECTPROPERTY(id, N'IsUserTable') = 1) drop table [dbo].[*]");
  if (tokens.size() != pattern.size() || !tokens[0].isWord("IF")) return std::nullopt;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const Token& want = pattern[i];
    const Token& got = tokens[i];
    if (got.kind != want.kind) return std::nullopt;
    if (want.kind == Kind::NString && want.value == "[dbo].[*]") {
      const std::string prefix = "[dbo].[";
      if (got.value.size() <= prefix.size() + 1 ||
          Upper(got.value.substr(0, prefix.size())) != "[DBO].[" || got.value.back() != ']')
        return std::nullopt;
      names.push_back(got.value.substr(prefix.size(), got.value.size() - prefix.size() - 1));
    } else if (want.kind == Kind::BracketName && want.value == "*") {
      names.push_back(got.value);
    } else if (Upper(got.value) != Upper(want.value)) {
      return std::nullopt;
    }
  }
  if (names.size() != 2 || names[0] != names[1]) return std::nullopt;
  return names[0];
}

class Translator {
 public:
  Translator(const std::string& sql, const SchemaLookup& schema, SqlTarget target)
      : source_(sql),
        tokens_(TokenizeTsql(sql)),
        schema_(schema),
        sqlite_(target == SqlTarget::Sqlite),
        postgres_(target == SqlTarget::Postgres) {}

  Translation Run() {
    if (!tokens_.empty() && tokens_.back().isOp(";")) tokens_.pop_back();
    if (tokens_.empty()) throw host::DbError("Empty statement", "42000");
    out_.resize(tokens_.size());
    after_.resize(tokens_.size());
    ordinal_.assign(tokens_.size(), -1);
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      out_[i] = tokens_[i].text;
      if (tokens_[i].kind == Kind::Param) ordinal_[i] = static_cast<int>(result_.parameterCount++);
    }
    result_.parameterTargets.resize(result_.parameterCount);
    result_.kind = KindOf(tokens_[0]);

    if (sqlite_ && MatchDropIfExists()) return result_;
    if (sqlite_ && MatchTruncateTable()) return result_;
    CollectTables();
    if (sqlite_ || postgres_) {
      CheckStatementStart();
      for (std::size_t i = 0; i < tokens_.size(); ++i)
        if (i >= skipUntil_) RewriteToken(i);
    }
    if (tokens_[0].isWord("SELECT")) ReadSelectList();
    if (result_.kind == StatementKind::Insert) ReadInsertTargets();
    if (result_.kind == StatementKind::Update) ReadUpdateTargets();
    result_.sql = sqlite_ ? Assemble() : ReplacePlaceholders();
    if (sqlite_ && clusteredKey_) result_.sql += " WITHOUT ROWID";
    return result_;
  }

 private:
  // PostgreSQL reads the statements of the host as they are written; what it runs for the
  // plug-in's T-SQL is declared beside its schema, statement by statement. The general
  // translation refuses T-SQL that it would read otherwise or not at all.
  [[noreturn]] void Refuse(const std::string& construct) const {
    throw host::UnsupportedSqlError(construct + " is not supported on " +
                                    (postgres_ ? "PostgreSQL" : "SQLite"));
  }

  static StatementKind KindOf(const Token& first) {
    if (first.isWord("SELECT") || first.isWord("WITH")) return StatementKind::Select;
    if (first.isWord("INSERT")) return StatementKind::Insert;
    if (first.isWord("UPDATE")) return StatementKind::Update;
    if (first.isWord("DELETE") || first.isWord("TRUNCATE")) return StatementKind::Delete;
    if (first.isWord("CREATE")) return StatementKind::Create;
    if (first.isWord("DROP")) return StatementKind::Drop;
    if (first.isWord("ALTER")) return StatementKind::Alter;
    return StatementKind::Other;
  }

  const Token* At(std::size_t i) const { return i < tokens_.size() ? &tokens_[i] : nullptr; }
  bool IsOpAt(std::size_t i, const char* op) const { return OpAt(tokens_, i, op); }
  bool IsWordAt(std::size_t i, const char* word) const { return WordAt(tokens_, i, word); }
  bool IsName(std::size_t i) const { return NameAt(tokens_, i); }

  // Index of the ')' that closes the '(' at `open`, or the end of the tokens.
  std::size_t Closing(std::size_t open) const {
    int depth = 0;
    for (std::size_t i = open; i < tokens_.size(); ++i) {
      if (tokens_[i].isOp("(")) ++depth;
      if (tokens_[i].isOp(")") && --depth == 0) return i;
    }
    return tokens_.size();
  }

  // --- The drop-if-exists batch -------------------------------------------------------------

  // On SQL Server the batch drops the table when it exists; here it drops this connection's
  // temporary table when it exists.
  bool MatchDropIfExists() {
    auto table = MatchDropIfExistsBatch(tokens_);
    if (!table) return false;
    const std::string& name = *table;
    if (name.size() < 2 || name[0] != '#' || name[1] == '#')
      Refuse("The drop-if-exists batch on a table other than a local temporary table ('" + name +
             "')");
    result_.kind = StatementKind::Drop;
    result_.sql = "DROP TABLE IF EXISTS " + TempTableName(name);
    return true;
  }

  // --- Emptying a temporary table ------------------------------------------------------------

  // "truncate table #X" empties this connection's temporary table; SQLite has no TRUNCATE,
  // and its DELETE without WHERE drops the rows as a whole in the same way. Other tables
  // are refused: emptying a ledger table is no statement of the plug-in's.
  bool MatchTruncateTable() {
    if (!tokens_[0].isWord("TRUNCATE")) return false;
    if (tokens_.size() != 3 || !tokens_[1].isWord("TABLE") || tokens_[2].kind != Kind::TempName)
      Refuse("TRUNCATE other than 'truncate table #name' of a local temporary table");
    const std::string& name = tokens_[2].value;
    if (name.size() < 2 || name[1] == '#')
      Refuse("TRUNCATE TABLE of a table other than a local temporary table ('" + name + "')");
    result_.sql = "DELETE FROM " + TempTableName(name);
    return true;
  }

  // --- Tables and aliases -------------------------------------------------------------------

  void AddTable(std::size_t i) {
    if (i >= tokens_.size()) return;  // "from a," ends the text
    const Token& t = tokens_[i];
    if (t.kind != Kind::Word && t.kind != Kind::QuotedName && t.kind != Kind::TempName) return;
    if (IsOpAt(i + 1, ".")) return;  // schema-qualified: refused in RewriteToken
    std::string table = t.value;
    tables_.push_back(table);
    std::size_t a = i + 1;
    if (IsWordAt(a, "AS")) ++a;
    if (IsName(a) && !kClauseWords.count(Upper(tokens_[a].value)) && !IsOpAt(a + 1, "("))
      aliases_[Upper(tokens_[a].value)] = table;
  }

  void CollectTables() {
    for (std::size_t i = 0; i + 1 < tokens_.size(); ++i) {
      const Token& t = tokens_[i];
      if (t.isWord("FROM") || t.isWord("JOIN") || t.isWord("INTO") ||
          (t.isWord("UPDATE") && i == 0) || (t.isWord("TABLE") && i > 0)) {
        AddTable(i + 1);
        if (t.isWord("FROM")) {
          // from a, b: further tables after commas of the same level.
          int depth = 0;
          for (std::size_t k = i + 1; k < tokens_.size(); ++k) {
            const Token& u = tokens_[k];
            if (u.isOp("(")) ++depth;
            if (u.isOp(")") && --depth < 0) break;
            if (depth == 0 && u.kind == Kind::Word && kClauseWords.count(Upper(u.value)) &&
                !u.isWord("AS"))
              break;
            if (depth == 0 && u.isOp(",")) AddTable(k + 1);
          }
        }
      }
    }
  }

  // The declared type of a column reference: `qualifier` is an alias or table, or empty.
  std::optional<std::string> DeclaredType(const std::string& qualifier, const std::string& column,
                                          std::string* tableOut = nullptr) const {
    if (!schema_) return std::nullopt;
    std::vector<std::string> candidates;
    if (!qualifier.empty()) {
      auto it = aliases_.find(Upper(qualifier));
      candidates.push_back(it != aliases_.end() ? it->second : qualifier);
    } else {
      candidates = tables_;
    }
    for (const auto& table : candidates) {
      if (auto type = schema_(table, column)) {
        if (tableOut) *tableOut = table;
        return type;
      }
    }
    return std::nullopt;
  }

  // A column reference ending at `last` (NAME or QUALIFIER.NAME) or starting at `first`.
  struct Ref {
    std::size_t first = 0, last = 0;
    std::string qualifier, column;
  };
  std::optional<Ref> RefEndingAt(std::size_t last) const {
    if (!IsName(last)) return std::nullopt;
    Ref r{last, last, "", tokens_[last].value};
    if (last >= 2 && IsOpAt(last - 1, ".") && IsName(last - 2)) {
      r.first = last - 2;
      r.qualifier = tokens_[last - 2].value;
    }
    return r;
  }
  std::optional<Ref> RefStartingAt(std::size_t first) const {
    if (!IsName(first) || IsOpAt(first + 1, "(")) return std::nullopt;
    if (IsOpAt(first + 1, ".")) {
      if (!IsName(first + 2) || IsOpAt(first + 3, "(")) return std::nullopt;
      return Ref{first, first + 2, tokens_[first].value, tokens_[first + 2].value};
    }
    return Ref{first, first, "", tokens_[first].value};
  }
  ColumnRef Resolve(const Ref& ref) const {
    ColumnRef out{"", ref.column};
    if (!DeclaredType(ref.qualifier, ref.column, &out.table) && !ref.qualifier.empty()) {
      auto it = aliases_.find(Upper(ref.qualifier));
      out.table = it != aliases_.end() ? it->second : ref.qualifier;
    }
    return out;
  }

  bool IsTextRef(const Ref& ref) const {
    auto type = DeclaredType(ref.qualifier, ref.column);
    return type && ParseColumnType(*type).kind == ColumnType::Kind::Text;
  }

  // --- Token rewriting ----------------------------------------------------------------------

  void CheckStatementStart() {
    const Token& first = tokens_[0];
    if (first.kind == Kind::Word && kRefusedFirstWords.count(Upper(first.value)))
      Refuse("A statement starting with " + Upper(first.value));
  }

  void RewriteToken(std::size_t i) {
    const Token& t = tokens_[i];
    switch (t.kind) {
      case Kind::Variable:
        Refuse("The T-SQL variable " + t.text);
      case Kind::BracketName:
        Refuse("The bracketed name " + t.text);
      case Kind::TempName:
        if (t.value.rfind("##", 0) == 0) Refuse("The global temporary table " + t.text);
        if (postgres_) Refuse("The temporary table " + t.text + " of T-SQL");
        if (IsOpAt(i + 1, ".")) Refuse("The qualified name " + t.text + ".");
        out_[i] = TempTableName(t.value);
        if (i == 2 && tokens_[0].isWord("CREATE") && tokens_[1].isWord("TABLE"))
          out_[1] = "TEMP " + tokens_[1].text;
        return;
      case Kind::NString:
        if (sqlite_) out_[i] = QuoteText(t.value);
        return;
      case Kind::Param:
        out_[i] = "?";
        return;
      case Kind::Operator:
        RewriteOperator(i);
        return;
      case Kind::Word:
        RewriteWord(i);
        return;
      case Kind::QuotedName:
      case Kind::String:
      case Kind::Number:
        return;
    }
  }

  void RewriteOperator(std::size_t i) {
    const std::string& op = tokens_[i].text;
    if (kCompoundAssignments.count(op)) Refuse("The compound assignment " + op);
    if (op == "!<" || op == "!>") Refuse("The operator " + op);
    if (op == "?") Refuse("A '?' placeholder (write :NAME)");
    if (op == ";") Refuse("More than one statement in one text");
    if (op == "+" && i > 0) {
      // Text + text is concatenation in T-SQL; in SQLite '+' would add them as numbers.
      auto left =
          IsStringToken(i - 1) ? std::optional<Ref>(Ref{i - 1, i - 1, "", ""}) : RefEndingAt(i - 1);
      auto right = IsStringToken(i + 1) ? std::optional<Ref>(Ref{i + 1, i + 1, "", ""})
                                        : RefStartingAt(i + 1);
      if (!left || !right) return;
      bool leftText = IsStringToken(i - 1) || IsTextRef(*left);
      bool rightText = IsStringToken(i + 1) || IsTextRef(*right);
      // x + a + b adds x and a first: the second '+' stays arithmetic unless the first is text.
      if (left->first > 0) {
        const Token& before = tokens_[left->first - 1];
        bool arithmetic = before.isOp("-") || before.isOp("*") || before.isOp("/") ||
                          before.isOp("%") || (before.isOp("+") && out_[left->first - 1] == "+");
        if (arithmetic) return;
      }
      if (leftText && rightText && postgres_) Refuse("Text concatenation with '+'");
      if (leftText && rightText) out_[i] = "||";
    }
  }

  bool IsStringToken(std::size_t i) const {
    return i < tokens_.size() &&
           (tokens_[i].kind == Kind::String || tokens_[i].kind == Kind::NString);
  }

  void RewriteWord(std::size_t i) {
    const Token& t = tokens_[i];
    // A part of a qualified name is a name, whatever its spelling.
    if (i > 0 && IsOpAt(i - 1, ".")) return;
    if (IsOpAt(i + 1, ".")) {
      if (t.isWord("DBO"))
        Refuse("The schema-qualified name " + t.text + "." + (At(i + 2) ? At(i + 2)->text : ""));
      return;
    }
    const std::string word = Upper(t.value);
    // Sums over NUMERIC columns are exact on PostgreSQL itself.
    if (word == "SUM" && IsOpAt(i + 1, "(")) {
      if (sqlite_) RewriteSum(i);
      return;
    }
    if ((word == "CLUSTERED" || word == "NONCLUSTERED") && result_.kind == StatementKind::Create &&
        sqlite_) {
      // A table stored in the order of its primary key is, in SQLite, one without a rowid: one
      // b-tree holds the rows and the key, instead of a table and an index beside it.
      if (word == "CLUSTERED" && i >= 2 && tokens_[i - 1].isWord("KEY") &&
          tokens_[i - 2].isWord("PRIMARY") && tokens_.size() > 1 && tokens_[1].isWord("TABLE") &&
          tokens_.back().isOp(")"))
        clusteredKey_ = true;
      out_[i].clear();
      return;
    }
    if (word == "CONVERT" && sqlite_ && RewriteDefaultNow(i)) return;
    if (kRefusedWords.count(word)) Refuse("T-SQL " + word);
    if (kRefusedFunctions.count(word) && IsOpAt(i + 1, "("))
      Refuse("The T-SQL function " + word + "()");
  }

  // sum( is the exact aggregate; sum(a-b) of two columns sums the differences exactly, since
  // a-b of two reals would already carry binary noise into the sum.
  void RewriteSum(std::size_t i) {
    out_[i] = "vsum";
    auto a = RefStartingAt(i + 2);
    if (!a || !IsOpAt(a->last + 1, "-")) return;
    auto b = RefStartingAt(a->last + 2);
    if (!b || !IsOpAt(b->last + 1, ")")) return;
    out_[i] = "vsum_diff";
    out_[a->last + 1] = ",";
  }

  // DEFAULT(convert(varchar,getdate(),121)): the local time as 'YYYY-MM-DD hh:mm:ss.mmm', by
  // the connection's function (ServerTime.h), which costs a working line less than strftime.
  bool RewriteDefaultNow(std::size_t i) {
    static const std::vector<Token> pattern = TokenizeTsql("convert(varchar,getdate(),121)");
    if (result_.kind != StatementKind::Create || i < 2 || !IsOpAt(i - 1, "(") ||
        !IsWordAt(i - 2, "DEFAULT") || i + pattern.size() > tokens_.size())
      return false;
    for (std::size_t k = 0; k < pattern.size(); ++k)
      if (tokens_[i + k].kind != pattern[k].kind ||
          Upper(tokens_[i + k].text) != Upper(pattern[k].text))
        return false;
    out_[i] = "vnow121()";
    for (std::size_t k = 1; k < pattern.size(); ++k) out_[i + k].clear();
    skipUntil_ = i + pattern.size();
    return true;
  }

  // --- Select items -------------------------------------------------------------------------

  void ReadSelectList() {
    std::size_t i = 1;
    if (IsWordAt(i, "DISTINCT") || IsWordAt(i, "ALL")) ++i;
    if (IsWordAt(i, "TOP")) {  // SQL Server's TOP n or TOP (n) [PERCENT]
      i = IsOpAt(i + 1, "(") ? Closing(i + 1) + 1 : i + 2;
      if (IsWordAt(i, "PERCENT")) ++i;
    }
    std::vector<std::pair<std::size_t, std::size_t>> items;
    std::size_t begin = i;
    int depth = 0;
    for (; i <= tokens_.size(); ++i) {
      const Token* t = At(i);
      bool endOfList = !t || (depth == 0 && t->kind == Kind::Word &&
                              (t->isWord("FROM") || t->isWord("INTO") || t->isWord("WHERE") ||
                               t->isWord("GROUP") || t->isWord("ORDER") || t->isWord("UNION") ||
                               t->isWord("HAVING") || t->isWord("LIMIT") || t->isWord("EXCEPT") ||
                               t->isWord("INTERSECT")));
      if (endOfList || (depth == 0 && t->isOp(","))) {
        if (i > begin) items.emplace_back(begin, i);
        begin = i + 1;
        if (endOfList) break;
        continue;
      }
      if (t->isOp("(")) ++depth;
      if (t->isOp(")")) --depth;
    }
    if ((sqlite_ || postgres_) && IsWordAt(i, "INTO")) Refuse("SELECT ... INTO");

    std::vector<SelectItem> kinds;
    for (auto [b, e] : items) {
      if (tokens_[e - 1].isOp("*")) return;  // "*" or "A.*": the columns are not listed
      std::size_t exprBegin = b, exprEnd = e;
      std::string name;  // as the statement spells it: the alias, or the column itself
      if (e - b >= 3 && IsName(b) && tokens_[b + 1].isOp("=")) {
        // alias = expression
        exprBegin = b + 2;
        name = tokens_[b].value;
        // PostgreSQL would read it as a comparison.
        if (postgres_) Refuse("The select item '" + tokens_[b].text + " = expression'");
        if (sqlite_) {
          out_[b].clear();
          out_[b + 1].clear();
          after_[e - 1] += " AS " + tokens_[b].text;
        }
      } else if (e - b >= 3 && tokens_[e - 2].isWord("AS")) {
        exprEnd = e - 2;
        name = tokens_[e - 1].value;
      } else if (e - b >= 2 && IsName(e - 1) && !kClauseWords.count(Upper(tokens_[e - 1].value)) &&
                 !IsOpAt(e - 2, ".") &&
                 (IsName(e - 2) || tokens_[e - 2].kind == Kind::Number || IsStringToken(e - 2) ||
                  tokens_[e - 2].isOp(")"))) {
        exprEnd = e - 1;  // expression alias
        name = tokens_[e - 1].value;
      }
      kinds.push_back(Classify(exprBegin, exprEnd));
      if (name.empty() && kinds.back().kind == SelectItem::Kind::Column)
        name = kinds.back().column.column;
      kinds.back().name = name;
    }
    result_.selectItems = std::move(kinds);
  }

  SelectItem Classify(std::size_t b, std::size_t e) const {
    while (e - b >= 2 && tokens_[b].isOp("(") && Closing(b) == e - 1) {
      ++b;
      --e;
    }
    SelectItem item;
    const Token& first = tokens_[b];
    if (e - b == 1 && first.kind == Kind::Number) {
      bool real = first.value.find_first_of(".eE") != std::string::npos &&
                  first.value.rfind("0x", 0) != 0 && first.value.rfind("0X", 0) != 0;
      item.kind = real ? SelectItem::Kind::RealLiteral : SelectItem::Kind::IntegerLiteral;
      return item;
    }
    if (e - b == 1 && IsStringToken(b)) {
      item.kind = SelectItem::Kind::TextLiteral;
      item.textBytes = static_cast<int>(first.value.size());
      return item;
    }
    if (auto ref = RefStartingAt(b); ref && ref->last + 1 == e) {
      item.kind = SelectItem::Kind::Column;
      item.column = Resolve(*ref);
      return item;
    }
    if (first.kind == Kind::Word && IsOpAt(b + 1, "(") && Closing(b + 1) == e - 1) {
      std::string fn = Upper(first.value);
      if (fn == "SUM") item.kind = SelectItem::Kind::Sum;
      if (fn == "COUNT") item.kind = SelectItem::Kind::Count;
      if (fn == "MAX" || fn == "MIN") {
        if (auto ref = RefStartingAt(b + 2); ref && ref->last + 1 == e - 1) {
          item.kind = SelectItem::Kind::MaxMin;
          item.column = Resolve(*ref);
        }
      }
      return item;
    }
    if (first.isWord("CASE") && tokens_[e - 1].isWord("END")) {
      item.kind = SelectItem::Kind::Case;
      ReadCaseResults(b, e, item);
    }
    return item;
  }

  // The values a CASE can give: what follows THEN and ELSE, each up to the next WHEN, ELSE or END.
  void ReadCaseResults(std::size_t b, std::size_t e, SelectItem& item) const {
    int depth = 0;
    for (std::size_t i = b + 1; i + 1 < e; ++i) {
      if (tokens_[i].isOp("(")) ++depth;
      if (tokens_[i].isOp(")")) --depth;
      if (depth != 0 || !(tokens_[i].isWord("THEN") || tokens_[i].isWord("ELSE"))) continue;
      std::size_t k = i + 1;
      std::size_t stop = k;
      int inner = 0;
      while (stop < e - 1) {
        const Token& t = tokens_[stop];
        if (t.isOp("(")) ++inner;
        if (t.isOp(")")) --inner;
        if (inner == 0 && (t.isWord("WHEN") || t.isWord("ELSE") || t.isWord("END"))) break;
        ++stop;
      }
      if (stop == k + 1 && tokens_[k].kind == Kind::Number) {
        SelectItem literal = Classify(k, stop);
        (literal.kind == SelectItem::Kind::RealLiteral ? item.caseReal : item.caseInteger) = true;
      } else if (stop == k + 1 && IsStringToken(k)) {
        item.caseText = true;
      } else if (auto ref = RefStartingAt(k); ref && ref->last + 1 == stop) {
        item.resultColumns.push_back(Resolve(*ref));
      }
    }
  }

  // --- Placeholders that write a column -----------------------------------------------------

  void Target(std::size_t paramIndex, const std::string& table, const std::string& column) {
    if (ordinal_[paramIndex] >= 0) result_.parameterTargets[ordinal_[paramIndex]] = {table, column};
  }

  // insert [into] T (c1, c2, ...) values (v1, v2, ...)[, (...)]: a placeholder standing alone
  // as vK writes cK.
  void ReadInsertTargets() {
    std::size_t i = IsWordAt(1, "INTO") ? 2 : 1;
    if (!At(i) || IsOpAt(i + 1, ".")) return;
    std::string table = tokens_[i].value;
    if (!IsOpAt(i + 1, "(")) return;
    std::vector<std::string> columns;
    std::size_t close = Closing(i + 1);
    for (std::size_t k = i + 2; k < close; ++k)
      if (IsName(k)) columns.push_back(tokens_[k].value);
    std::size_t v = close + 1;
    if (!IsWordAt(v, "VALUES")) return;
    ++v;
    while (IsOpAt(v, "(")) {
      std::size_t end = Closing(v);
      std::size_t itemBegin = v + 1, column = 0;
      int depth = 0;
      for (std::size_t k = v + 1; k <= end && k < tokens_.size(); ++k) {
        if (tokens_[k].isOp("(")) ++depth;
        if (tokens_[k].isOp(")")) --depth;
        if ((depth == 0 && tokens_[k].isOp(",")) || k == end) {
          if (k == itemBegin + 1 && tokens_[itemBegin].kind == Kind::Param &&
              column < columns.size())
            Target(itemBegin, table, columns[column]);
          ++column;
          itemBegin = k + 1;
        }
      }
      v = end + 1;
      if (!IsOpAt(v, ",")) break;
      ++v;
    }
  }

  // update T set c1 = :p1, c2 = :p2 where ...: :pK writes cK.
  void ReadUpdateTargets() {
    if (!At(1) || IsOpAt(2, ".")) return;
    std::string table = tokens_[1].value;
    std::size_t i = 2;
    while (i < tokens_.size() && !tokens_[i].isWord("SET")) ++i;
    std::size_t itemBegin = ++i;
    int depth = 0;
    for (; i <= tokens_.size(); ++i) {
      const Token* t = At(i);
      bool end = !t || (depth == 0 && (t->isWord("WHERE") || t->isWord("FROM")));
      if (end || (depth == 0 && t->isOp(","))) {
        // c = :p or T.c = :p
        std::size_t eq = itemBegin + (IsOpAt(itemBegin + 1, ".") ? 3 : 1);
        if (i == eq + 2 && IsOpAt(eq, "=") && IsName(eq - 1) && tokens_[eq + 1].kind == Kind::Param)
          Target(eq + 1, table, tokens_[eq - 1].value);
        itemBegin = i + 1;
        if (end) break;
        continue;
      }
      if (t->isOp("(")) ++depth;
      if (t->isOp(")")) --depth;
    }
  }

  // --- Output -------------------------------------------------------------------------------

  std::string Assemble() const {
    std::string sql;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (out_[i].empty() && after_[i].empty()) continue;
      if (!sql.empty() && tokens_[i].spaceBefore) sql += ' ';
      sql += out_[i];
      sql += after_[i];
    }
    return sql;
  }

  std::string ReplacePlaceholders() const {
    std::string sql;
    std::size_t copied = 0;
    for (const Token& t : tokens_) {
      if (t.kind != Kind::Param) continue;
      sql += source_.substr(copied, t.offset - copied) + "?";
      copied = t.offset + t.text.size();
    }
    return sql + source_.substr(copied);
  }

  const std::string& source_;
  std::vector<Token> tokens_;
  const SchemaLookup& schema_;
  bool sqlite_;
  bool postgres_;
  std::vector<std::string> out_;    // each token's text in the result
  std::vector<std::string> after_;  // text put after a token
  std::vector<int> ordinal_;        // each placeholder's position, -1 for other tokens
  std::size_t skipUntil_ = 0;       // tokens before this one are already rewritten
  bool clusteredKey_ = false;       // CREATE TABLE with a clustered primary key
  std::vector<std::string> tables_;
  std::map<std::string, std::string> aliases_;  // upper-case alias -> table
  Translation result_;
};

}  // namespace

Translation TranslateTsql(const std::string& tsql, const SchemaLookup& schema, SqlTarget target) {
  return Translator(tsql, schema, target).Run();
}

std::optional<std::string> DropIfExistsTable(const std::string& tsql) {
  std::vector<Token> tokens = TokenizeTsql(tsql);
  if (!tokens.empty() && tokens.back().isOp(";")) tokens.pop_back();
  return MatchDropIfExistsBatch(tokens);
}

}  // namespace sqldb
