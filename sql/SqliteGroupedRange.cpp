#include "sql/SqliteGroupedRange.h"

#include <cctype>
#include <set>
#include <vector>

#include "sql/ColumnType.h"
#include "sql/TsqlTokenizer.h"

namespace sqldb {

namespace {

using Kind = TokenKind;

std::string QuoteName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// Words that are never column names in the statements planned here.
const std::set<std::string> kKeywords = {
    "AND",    "OR",       "NOT",    "BETWEEN", "IN",    "IS",     "NULL",   "LIKE",      "GLOB",
    "ESCAPE", "AS",       "CASE",   "WHEN",    "THEN",  "ELSE",   "END",    "ON",        "LEFT",
    "OUTER",  "INNER",    "JOIN",   "CROSS",   "WHERE", "GROUP",  "BY",     "HAVING",    "SELECT",
    "FROM",   "DISTINCT", "ALL",    "ORDER",   "LIMIT", "UNION",  "EXCEPT", "INTERSECT", "COLLATE",
    "EXISTS", "CAST",     "USING",  "NATURAL", "WITH",  "VALUES", "OFFSET", "ASC",       "DESC",
    "WINDOW", "OVER",     "FILTER", "REGEXP",  "MATCH", "ISNULL", "NOTNULL"};

// Words that make a statement something else than one plain grouped SELECT.
const std::set<std::string> kRefusedWords = {"DISTINCT",  "ORDER",  "LIMIT", "UNION", "EXCEPT",
                                             "INTERSECT", "WINDOW", "OVER",  "WITH",  "USING",
                                             "NATURAL",   "CROSS",  "RIGHT", "FULL",  "VALUES"};

struct Table {
  std::string name;       // as the schema knows it
  std::string nameText;   // the table's token as written
  std::string qualifier;  // upper-case alias, or name when there is none
  std::string aliasText;  // the alias as written, empty when there is none
  std::size_t begin = 0;  // its tokens in the FROM clause
  bool leftJoin = false;  // a joined table: by LEFT [OUTER] JOIN
};

struct Ref {
  std::size_t first = 0, last = 0;  // tokens: NAME or QUALIFIER . NAME
  std::string column;
  int table = -1;
};

struct Aggregate {
  std::size_t begin = 0, end = 0;  // vsum(...) or vsum_diff(...)
};

struct Item {
  std::size_t begin = 0, end = 0;  // the whole item, alias included
  std::size_t exprEnd = 0;
  bool aggregate = false;
  bool aliased = false;
};

class Planner {
 public:
  Planner(const std::string& sql, const TableFacts& facts)
      : source_(sql), tokens_(TokenizeTsql(sql)), facts_(facts) {}

  std::optional<std::string> Run() {
    if (!NumberPlaceholders() || !FindClauses() || !ReadFrom() || !ReadItems() || !ReadWhere() ||
        !ReadGroupBy() || !ReadHaving() || !ReadJoins() || !FindRange())
      return std::nullopt;
    return FastForm() + " UNION ALL " + OriginalForm();
  }

 private:
  // --- Tokens -------------------------------------------------------------------------------

  // A column or table name: a name that is not one of the keywords above.
  bool IsName(std::size_t i) const {
    return NameAt(tokens_, i) &&
           !(tokens_[i].kind == Kind::Word && kKeywords.count(Upper(tokens_[i].value)));
  }
  bool IsOp(std::size_t i, const char* op) const { return OpAt(tokens_, i, op); }
  bool IsWord(std::size_t i, const char* word) const { return WordAt(tokens_, i, word); }
  bool IsLiteral(std::size_t i) const {
    return i < tokens_.size() &&
           (tokens_[i].kind == Kind::String || tokens_[i].kind == Kind::Number);
  }

  bool NumberPlaceholders() {
    ordinal_.assign(tokens_.size(), 0);
    int next = 0;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      const Token& t = tokens_[i];
      if (t.kind == Kind::Param || t.kind == Kind::Variable) return false;
      if (t.isOp("?")) {
        // "?NNN" already numbers its values.
        if (i + 1 < tokens_.size() && tokens_[i + 1].kind == Kind::Number &&
            !tokens_[i + 1].spaceBefore)
          return false;
        ordinal_[i] = ++next;
      }
    }
    return true;
  }

  // The text of tokens [b, e), placeholders numbered by their place in the whole statement.
  std::string Emit(std::size_t b, std::size_t e) const {
    std::string out;
    for (std::size_t i = b; i < e; ++i) {
      if (i > b && tokens_[i].spaceBefore) out += ' ';
      out += ordinal_[i] ? "?" + std::to_string(ordinal_[i]) : tokens_[i].text;
    }
    return out;
  }

  // The source text of tokens [b, e), as SQLite names a result column without an alias.
  std::string Span(std::size_t b, std::size_t e) const {
    const Token& last = tokens_[e - 1];
    return source_.substr(tokens_[b].offset, last.offset + last.text.size() - tokens_[b].offset);
  }

  // Index of the ')' closing the '(' at `open`, or the end.
  std::size_t Closing(std::size_t open) const {
    int depth = 0;
    for (std::size_t i = open; i < tokens_.size(); ++i) {
      if (tokens_[i].isOp("(")) ++depth;
      if (tokens_[i].isOp(")") && --depth == 0) return i;
    }
    return tokens_.size();
  }

  std::vector<std::pair<std::size_t, std::size_t>> SplitCommas(std::size_t b, std::size_t e) const {
    return SplitTopLevelCommas(tokens_, b, e);
  }

  // --- Clauses ------------------------------------------------------------------------------

  bool FindClauses() {
    const auto clauses = FindSelectClauses(tokens_, kRefusedWords);
    if (!clauses) return false;
    from_ = clauses->from;
    where_ = clauses->where;
    group_ = clauses->group;
    having_ = clauses->having;
    end_ = tokens_.size();
    return from_ && where_ && group_ && from_ < where_ && where_ < group_ &&
           (!having_ || group_ < having_) && from_ > 1;
  }

  bool ReadTable(std::size_t& i, std::size_t stop, Table& table) {
    if (!IsName(i) || IsOp(i + 1, ".") || IsOp(i + 1, "(")) return false;
    table.begin = i;
    table.name = tokens_[i].value;
    table.nameText = tokens_[i].text;
    ++i;
    if (IsWord(i, "AS")) ++i;
    if (i < stop && IsName(i)) {
      table.aliasText = tokens_[i].text;
      table.qualifier = Upper(tokens_[i].value);
      ++i;
    } else {
      table.qualifier = Upper(table.name);
    }
    return true;
  }

  bool ReadFrom() {
    std::size_t i = *from_ + 1;
    Table first;
    if (!ReadTable(i, *where_, first)) return false;
    tables_.push_back(first);
    joinsBegin_ = i;
    while (i < *where_) {
      const bool leftJoin = IsWord(i, "LEFT");
      if (leftJoin) {
        ++i;
        if (IsWord(i, "OUTER")) ++i;
      } else if (IsWord(i, "INNER")) {
        ++i;
      }
      if (!IsWord(i, "JOIN")) return false;
      ++i;
      Table joined;
      joined.leftJoin = leftJoin;
      if (!ReadTable(i, *where_, joined) || !IsWord(i, "ON")) return false;
      ++i;
      tables_.push_back(joined);
      // ON x = y, nothing more.
      auto left = RefAt(i);
      if (!left || !IsOp(left->last + 1, "=")) return false;
      auto right = RefAt(left->last + 2);
      if (!right) return false;
      i = right->last + 1;
      on_.push_back({*left, *right});
    }
    return i == *where_;
  }

  // A column reference starting at `i`; its table is resolved against the tables read so far.
  std::optional<Ref> RefAt(std::size_t i) const {
    if (!IsName(i) || IsOp(i + 1, "(")) return std::nullopt;
    Ref ref;
    ref.first = i;
    if (IsOp(i + 1, ".")) {
      if (!IsName(i + 2) || IsOp(i + 3, "(")) return std::nullopt;
      ref.last = i + 2;
      ref.column = tokens_[i + 2].value;
      const std::string qualifier = Upper(tokens_[i].value);
      for (std::size_t t = 0; t < tables_.size(); ++t)
        if (tables_[t].qualifier == qualifier) ref.table = static_cast<int>(t);
    } else {
      ref.last = i;
      ref.column = tokens_[i].value;
      for (std::size_t t = 0; t < tables_.size(); ++t) {
        if (facts_.declaredType(tables_[t].name, ref.column)) {
          if (ref.table >= 0) return std::nullopt;  // ambiguous
          ref.table = static_cast<int>(t);
        }
      }
    }
    if (ref.table < 0 || !facts_.declaredType(tables_[ref.table].name, ref.column))
      return std::nullopt;
    return ref;
  }

  // Every column reference in [b, e); false when a name is not a column of one table.
  bool RefsIn(std::size_t b, std::size_t e, std::vector<Ref>& refs) const {
    for (std::size_t i = b; i < e; ++i) {
      if (IsName(i) && !IsOp(i + 1, "(") && !(i > 0 && IsOp(i - 1, "."))) {
        auto ref = RefAt(i);
        if (!ref) return false;
        refs.push_back(*ref);
        i = ref->last;
      }
    }
    return true;
  }

  // vsum(col) or vsum_diff(col, col) of the first table's columns, from `b` to its ')'.
  std::optional<Aggregate> AggregateAt(std::size_t b) const {
    if (!(IsWord(b, "VSUM") || IsWord(b, "VSUM_DIFF")) || !IsOp(b + 1, "(")) return std::nullopt;
    const std::size_t close = Closing(b + 1);
    if (close == tokens_.size()) return std::nullopt;
    const auto args = SplitCommas(b + 2, close);
    if (args.size() != (IsWord(b, "VSUM") ? 1u : 2u)) return std::nullopt;
    for (auto [ab, ae] : args) {
      auto ref = RefAt(ab);
      if (!ref || ref->last + 1 != ae || ref->table != 0) return std::nullopt;
    }
    return Aggregate{b, close + 1};
  }

  bool ReadItems() {
    for (auto [b, e] : SplitCommas(1, *from_)) {
      if (b == e) return false;
      Item item{b, e, e, false, false};
      if (e - b >= 3 && IsWord(e - 2, "AS") &&
          (tokens_[e - 1].kind == Kind::Word || tokens_[e - 1].kind == Kind::QuotedName)) {
        item.exprEnd = e - 2;
        item.aliased = true;
      }
      if (auto aggregate = AggregateAt(b); aggregate && aggregate->end == item.exprEnd) {
        item.aggregate = true;
      } else if (auto ref = RefAt(b); ref && ref->last + 1 == item.exprEnd) {
        if (ref->table == 0) firstTableRefs_.push_back(*ref);
      } else {
        return false;
      }
      items_.push_back(item);
    }
    return true;
  }

  bool ReadWhere() {
    // Terms between top-level ANDs; the AND of a BETWEEN belongs to its term.
    std::size_t start = *where_ + 1;
    int depth = 0;
    bool inBetween = false;
    for (std::size_t i = start; i <= *group_; ++i) {
      if (i < *group_) {
        if (tokens_[i].isOp("(")) ++depth;
        if (tokens_[i].isOp(")")) --depth;
        if (depth != 0) continue;
        if (tokens_[i].isWord("OR")) return false;  // WHERE is not a conjunction
        if (tokens_[i].isWord("BETWEEN")) inBetween = true;
        if (!tokens_[i].isWord("AND")) continue;
        if (inBetween) {
          inBetween = false;
          continue;
        }
      }
      if (i == start) return false;
      terms_.push_back({start, i});
      start = i + 1;
    }
    return true;
  }

  bool ReadGroupBy() {
    const std::size_t end = having_ ? *having_ : end_;
    for (auto [b, e] : SplitCommas(*group_ + 2, end)) {
      auto ref = RefAt(b);
      if (!ref || ref->last + 1 != e) return false;
      if (ref->table != 0) continue;
      bool seen = false;
      for (const Ref& g : grouping_) seen |= Upper(g.column) == Upper(ref->column);
      if (!seen) grouping_.push_back(*ref);
    }
    return !grouping_.empty();
  }

  // HAVING may test aggregates of the first table and constants, nothing else.
  bool ReadHaving() {
    if (!having_) return true;
    for (std::size_t i = *having_ + 1; i < end_; ++i) {
      if (auto aggregate = AggregateAt(i)) {
        i = aggregate->end - 1;
        continue;
      }
      const Token& t = tokens_[i];
      if (t.kind == Kind::Operator || IsLiteral(i)) continue;
      if (t.isWord("AND") || t.isWord("OR") || t.isWord("NOT") || t.isWord("IS") ||
          t.isWord("NULL"))
        continue;
      return false;
    }
    return true;
  }

  bool Grouped(const Ref& ref) const {
    for (const Ref& g : grouping_)
      if (Upper(g.column) == Upper(ref.column)) return true;
    return false;
  }

  bool IsText(const Ref& ref) const {
    auto type = facts_.declaredType(tables_[ref.table].name, ref.column);
    return type && ParseColumnType(*type).kind == ColumnType::Kind::Text;
  }

  // Every join finds at most one row, by a column that the grouping fixes; WHERE terms are
  // sorted into those of the first table, the filters of a joined table and the rest.
  bool ReadJoins() {
    for (const Ref& ref : firstTableRefs_)
      if (!Grouped(ref)) return false;
    joinedKey_.assign(tables_.size(), -1);
    for (std::size_t j = 0; j < on_.size(); ++j) {
      const int table = static_cast<int>(j) + 1;
      const auto& [left, right] = on_[j];
      const Ref* key = left.table == table ? &left : right.table == table ? &right : nullptr;
      if (!key) return false;
      const Ref& other = key == &left ? right : left;
      if (other.table >= table || !facts_.uniqueKey(tables_[table].name, key->column) ||
          !IsText(*key) || !IsText(other))
        return false;
      if (other.table == 0) {
        if (!Grouped(other)) return false;
        joinedKey_[table] = static_cast<int>(j);
      }
    }
    filters_.resize(tables_.size());
    for (auto [b, e] : terms_) {
      std::vector<Ref> refs;
      if (!RefsIn(b, e, refs)) return false;
      bool first = !refs.empty(), other = false;
      for (const Ref& ref : refs) {
        first &= ref.table == 0;
        other |= ref.table != 0;
      }
      if (first) {
        firstTerms_.push_back({b, e});
        continue;
      }
      for (const Ref& ref : refs)
        if (ref.table == 0 && !Grouped(ref)) return false;
      outerTerms_.push_back({b, e});
      // "J.col = literal" or "literal = J.col": it rejects the rows without a J row.
      if (other && refs.size() == 1) {
        const Ref& ref = refs[0];
        const bool refFirst = ref.first == b && IsOp(ref.last + 1, "=") && ref.last + 3 == e &&
                              IsLiteral(ref.last + 2);
        const bool literalFirst =
            IsLiteral(b) && IsOp(b + 1, "=") && ref.first == b + 2 && ref.last + 1 == e;
        if (refFirst || literalFirst)
          filters_[ref.table].push_back({ref.last, refFirst ? ref.last + 2 : b});
      }
    }
    return true;
  }

  // "(a||b) between ? and ?" on text columns of the first table.
  bool FindRange() {
    for (auto [b, e] : firstTerms_) {
      std::size_t i = b;
      const bool parenthesized = IsOp(i, "(");
      if (parenthesized) ++i;
      auto head = RefAt(i);
      if (!head || !IsOp(head->last + 1, "||")) continue;
      auto tail = RefAt(head->last + 2);
      if (!tail) continue;
      std::size_t k = tail->last + 1;
      if (parenthesized && !IsOp(k++, ")")) continue;
      if (!IsWord(k, "BETWEEN") || !IsOp(k + 1, "?") || !IsWord(k + 2, "AND") ||
          !IsOp(k + 3, "?") || k + 4 != e || !IsText(*head) || !IsText(*tail))
        continue;
      const int length =
          ParseColumnType(*facts_.declaredType(tables_[0].name, head->column)).length;
      if (length <= 0) continue;
      keyBegin_ = b;
      keyEnd_ = k;
      firstValue_ = ordinal_[k + 1];
      lastValue_ = ordinal_[k + 3];
      prefix_ = length;
      return true;
    }
    return false;
  }

  // --- The two forms ------------------------------------------------------------------------

  std::string Prefix(const std::string& of) const {
    return "substr(" + of + ",1," + std::to_string(prefix_) + ")";
  }
  std::string Value(int ordinal) const { return "?" + std::to_string(ordinal); }
  std::string SameLead() const {
    return Prefix(Value(firstValue_)) + " = " + Prefix(Value(lastValue_));
  }

  std::string GroupingList() const {
    std::string out;
    for (std::size_t g = 0; g < grouping_.size(); ++g)
      out += (g ? ", " : "") + Emit(grouping_[g].first, grouping_[g].last + 1);
    return out;
  }

  std::string FastForm() const {
    const Table& first = tables_[0];
    std::string inner = "SELECT " + GroupingList();
    std::string outer = "SELECT ";
    int aggregates = 0;
    for (std::size_t n = 0; n < items_.size(); ++n) {
      const Item& item = items_[n];
      if (n) outer += ", ";
      if (!item.aggregate) {
        outer += Emit(item.begin, item.end);
        continue;
      }
      const std::string column = QuoteName("#agg" + std::to_string(++aggregates));
      inner += ", " + Emit(item.begin, item.exprEnd) + " AS " + column;
      outer +=
          column + " AS " +
          (item.aliased ? tokens_[item.end - 1].text : QuoteName(Span(item.begin, item.exprEnd)));
    }
    inner += " FROM " + Emit(first.begin, joinsBegin_) + " WHERE ";
    for (auto [b, e] : firstTerms_) inner += Emit(b, e) + " AND ";
    inner += Prefix(Emit(keyBegin_, keyEnd_)) + " = " + Prefix(Value(firstValue_)) + " AND " +
             SameLead();
    for (std::size_t t = 1; t < tables_.size(); ++t) {
      if (joinedKey_[t] < 0 || filters_[t].empty()) continue;
      const auto& [left, right] = on_[static_cast<std::size_t>(joinedKey_[t])];
      const Ref& key = left.table == static_cast<int>(t) ? left : right;
      const Ref& column = key.first == left.first ? right : left;
      const std::string alias = QuoteName("#semi" + std::to_string(t));
      inner += " AND " + Emit(column.first, column.last + 1) + " IN (SELECT " + alias + "." +
               tokens_[key.last].text + " FROM " + tables_[t].nameText + " AS " + alias + " WHERE ";
      for (std::size_t f = 0; f < filters_[t].size(); ++f) {
        const auto [name, literal] = filters_[t][f];
        inner += (f ? " AND " : "") + alias + "." + tokens_[name].text + " = " +
                 Emit(literal, literal + 1);
      }
      inner += ")";
    }
    inner += " GROUP BY " + GroupingList();
    if (having_) inner += " " + Emit(*having_, end_);
    const std::string name = first.aliasText.empty() ? first.nameText : first.aliasText;
    outer += " FROM (" + inner + ") AS " + name + " " + Joins();
    for (std::size_t t = 0; t < outerTerms_.size(); ++t)
      outer += (t ? " AND " : " WHERE ") + Emit(outerTerms_[t].first, outerTerms_[t].second);
    return outer;
  }

  // The joins as written, but for the first: the WHERE clause compares a column of its table
  // with a literal, which keeps no group without a row of that table, so a LEFT JOIN there is
  // an inner join. Written CROSS JOIN (an inner join that SQLite keeps in this order), it lets
  // SQLite hand the groups
  // out one by one as the index walk finds them instead of storing them all first.
  std::string Joins() const {
    if (tables_.size() < 2 || !tables_[1].leftJoin || filters_[1].empty())
      return Emit(joinsBegin_, *where_);
    return "CROSS JOIN " + Emit(tables_[1].begin, *where_);
  }

  std::string OriginalForm() const {
    return Emit(0, *group_) + " AND NOT (" + SameLead() + ") " + Emit(*group_, end_);
  }

  const std::string& source_;
  std::vector<Token> tokens_;
  const TableFacts& facts_;
  std::vector<int> ordinal_;
  std::optional<std::size_t> from_, where_, group_, having_;
  std::size_t end_ = 0;
  std::vector<Table> tables_;
  std::size_t joinsBegin_ = 0;
  std::vector<std::pair<Ref, Ref>> on_;  // per joined table, its ON
  std::vector<int> joinedKey_;           // per table, the ON that joins it to the first table
  std::vector<Item> items_;
  std::vector<Ref> firstTableRefs_;  // the first table's columns among the items
  std::vector<std::pair<std::size_t, std::size_t>> terms_, firstTerms_, outerTerms_;
  // Per table, its filters "col = literal": the column's name token and the literal's.
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> filters_;
  std::vector<Ref> grouping_;  // the first table's grouping columns
  std::size_t keyBegin_ = 0, keyEnd_ = 0;
  int firstValue_ = 0, lastValue_ = 0;
  int prefix_ = 0;
};

}  // namespace

std::optional<std::string> PlanGroupedRange(const std::string& sqlite, const TableFacts& facts) {
  if (!facts.declaredType || !facts.uniqueKey) return std::nullopt;
  try {
    return Planner(sqlite, facts).Run();
  } catch (const std::exception&) {
    return std::nullopt;  // a text that does not tokenize is left to SQLite to refuse
  }
}

}  // namespace sqldb
