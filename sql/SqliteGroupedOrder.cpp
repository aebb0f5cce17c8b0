#include "sql/SqliteGroupedOrder.h"

#include <set>
#include <vector>

#include "sql/GroupKey.h"
#include "sql/TsqlTokenizer.h"

namespace sqldb {

namespace {

using Kind = TokenKind;

// Words that never name a column here.
const std::set<std::string> kKeywords = {
    "AND",    "OR",    "NOT",     "BETWEEN", "IN",    "IS",    "NULL", "LIKE",    "GLOB",
    "ESCAPE", "AS",    "CASE",    "WHEN",    "THEN",  "ELSE",  "END",  "ON",      "LEFT",
    "OUTER",  "INNER", "JOIN",    "CROSS",   "WHERE", "GROUP", "BY",   "HAVING",  "SELECT",
    "FROM",   "ORDER", "ASC",     "DESC",    "NULLS", "FIRST", "LAST", "COLLATE", "EXISTS",
    "CAST",   "USING", "NATURAL", "LIMIT",   "OFFSET"};

// Words that make a statement something else than one grouped SELECT of one table.
const std::set<std::string> kRefusedWords = {
    "DISTINCT", "LIMIT", "OFFSET", "UNION",   "EXCEPT",  "INTERSECT", "WINDOW", "OVER",
    "WITH",     "JOIN",  "USING",  "NATURAL", "COLLATE", "NULLS",     "VALUES", "FILTER"};

// A column named in GROUP BY or ORDER BY: NAME or QUALIFIER . NAME.
struct Term {
  std::size_t first = 0, last = 0;  // its tokens
  std::string column;               // upper case
  bool descending = false;          // ORDER BY only
};

class Planner {
 public:
  Planner(const std::string& sql, const SchemaLookup& schema, const CollationLookup& collation)
      : source_(sql), tokens_(TokenizeTsql(sql)), schema_(schema), collation_(collation) {}

  std::optional<std::string> Run() {
    if (!FindClauses() || !ReadFrom() || !ReadGroupBy() || !ReadOrderBy() || SortedOnce() ||
        !ResultNamesAgree())
      return std::nullopt;
    ReadFixedColumns();
    return Planned();
  }

 private:
  bool IsName(std::size_t i) const {
    return NameAt(tokens_, i) &&
           !(tokens_[i].kind == Kind::Word && kKeywords.count(Upper(tokens_[i].value)));
  }

  // The source text of tokens [b, e].
  std::string Span(std::size_t b, std::size_t e) const {
    const Token& last = tokens_[e];
    return source_.substr(tokens_[b].offset, last.offset + last.text.size() - tokens_[b].offset);
  }

  std::vector<std::pair<std::size_t, std::size_t>> SplitCommas(std::size_t b, std::size_t e) const {
    return SplitTopLevelCommas(tokens_, b, e);
  }

  bool FindClauses() {
    for (const Token& t : tokens_)
      if (t.isOp(";")) return false;
    const auto clauses = FindSelectClauses(tokens_, kRefusedWords);
    if (!clauses) return false;
    from_ = clauses->from;
    where_ = clauses->where;
    group_ = clauses->group;
    having_ = clauses->having;
    order_ = clauses->order;
    // Each clause in its place, ORDER BY last.
    return from_ && group_ && order_ && *from_ > 1 && (!where_ || *from_ < *where_) &&
           *from_ < *group_ && (!where_ || *where_ < *group_) &&
           (!having_ || (*group_ < *having_ && *having_ < *order_)) && *group_ < *order_;
  }

  // One table, perhaps with its schema and an alias.
  bool ReadFrom() {
    const std::size_t end = where_ ? *where_ : *group_;
    std::size_t i = *from_ + 1;
    if (!IsName(i)) return false;
    if (OpAt(tokens_, i + 1, ".")) {
      if (!IsName(i + 2)) return false;
      i += 2;
    }
    table_ = tokens_[i].value;
    qualifier_ = tokens_[i].text;
    ++i;
    if (WordAt(tokens_, i, "AS")) ++i;
    if (i < end && IsName(i)) {
      qualifier_ = tokens_[i].text;
      ++i;
    }
    return i == end;
  }

  // NAME or QUALIFIER . NAME filling [b, e), a column of the table.
  std::optional<Term> TermAt(std::size_t b, std::size_t e) const {
    Term term;
    term.first = b;
    if (b + 1 == e && IsName(b)) {
      term.last = b;
    } else if (b + 3 == e && IsName(b) && OpAt(tokens_, b + 1, ".") && IsName(b + 2) &&
               Upper(tokens_[b].text) == Upper(qualifier_)) {
      term.last = b + 2;
    } else {
      return std::nullopt;
    }
    term.column = Upper(tokens_[term.last].value);
    if (!schema_ || !schema_(table_, tokens_[term.last].value)) return std::nullopt;
    return term;
  }

  static bool Has(const std::vector<Term>& terms, const std::string& column) {
    for (const Term& t : terms)
      if (t.column == column) return true;
    return false;
  }

  bool ReadGroupBy() {
    for (auto [b, e] : SplitCommas(*group_ + 2, having_ ? *having_ : *order_)) {
      auto term = TermAt(b, e);
      if (!term || Has(group_terms_, term->column)) return false;
      group_terms_.push_back(*term);
    }
    return true;
  }

  bool ReadOrderBy() {
    for (auto [b, e] : SplitCommas(*order_ + 2, tokens_.size())) {
      bool descending = false;
      if (e > b && (tokens_[e - 1].isWord("ASC") || tokens_[e - 1].isWord("DESC"))) {
        descending = tokens_[e - 1].isWord("DESC");
        --e;
      }
      auto term = TermAt(b, e);
      if (!term || !Has(group_terms_, term->column) || Has(order_terms_, term->column))
        return false;
      term->descending = descending;
      order_terms_.push_back(*term);
    }
    return true;
  }

  // The grouping is the ORDER BY's columns already: SQLite sorts once.
  bool SortedOnce() const {
    if (group_terms_.size() != order_terms_.size()) return false;
    for (std::size_t i = 0; i < group_terms_.size(); ++i)
      if (group_terms_[i].column != order_terms_[i].column) return false;
    return true;
  }

  // An ORDER BY name that is also a result column's alias means that result column: it must
  // be the column itself.
  bool ResultNamesAgree() const {
    for (auto [b, e] : SplitCommas(1, *from_)) {
      if (e - b < 3 || !tokens_[e - 2].isWord("AS")) continue;
      const std::string alias = Upper(tokens_[e - 1].value);
      for (const Term& term : order_terms_) {
        if (term.first != term.last || term.column != alias) continue;
        auto itself = TermAt(b, e - 2);
        if (!itself || itself->column != alias) return false;
      }
    }
    return true;
  }

  // Columns that a conjunction of equalities in WHERE holds to one value.
  void ReadFixedColumns() {
    if (!where_) return;
    std::vector<std::pair<std::size_t, std::size_t>> terms;
    int depth = 0;
    std::size_t start = *where_ + 1;
    for (std::size_t i = start; i < *group_; ++i) {
      if (tokens_[i].isOp("(")) ++depth;
      if (tokens_[i].isOp(")")) --depth;
      if (depth != 0) continue;
      if (tokens_[i].isWord("OR") || tokens_[i].isWord("BETWEEN")) return;
      if (tokens_[i].isWord("AND")) {
        terms.emplace_back(start, i);
        start = i + 1;
      }
    }
    terms.emplace_back(start, *group_);
    for (auto [b, e] : terms) {
      for (std::size_t eq = b + 1; eq + 1 < e; ++eq) {
        if (!tokens_[eq].isOp("=")) continue;
        auto left = TermAt(b, eq);
        auto right = TermAt(eq + 1, e);
        if (left && IsValue(eq + 1, e)) fixed_.push_back(left->column);
        if (right && IsValue(b, eq)) fixed_.push_back(right->column);
      }
    }
  }

  // A placeholder or a literal filling [b, e).
  bool IsValue(std::size_t b, std::size_t e) const {
    if (b + 1 == e)
      return tokens_[b].isOp("?") || tokens_[b].kind == Kind::String ||
             tokens_[b].kind == Kind::Number;
    return b + 2 == e && tokens_[b].isOp("?") && tokens_[b + 1].kind == Kind::Number &&
           !tokens_[b + 1].spaceBefore;
  }

  bool Fixed(const Term& term) const {
    for (const std::string& column : fixed_)
      if (column == term.column) return true;
    return false;
  }

  // The grouping columns after the ORDER BY's, but those that WHERE fixes: every row has the
  // same value in them, so they neither split a group nor order the groups.
  std::vector<Term> Rest() const {
    std::vector<Term> rest;
    for (const Term& term : group_terms_)
      if (!Has(order_terms_, term.column) && !Fixed(term)) rest.push_back(term);
    return rest;
  }

  // The text before the GROUP BY's terms, and that from its end to the ORDER BY's.
  std::string Before() const { return source_.substr(0, tokens_[*group_ + 2].offset); }
  std::string Between() const {
    const Token& lastGroup = tokens_[(having_ ? *having_ : *order_) - 1];
    const std::size_t afterGroup = lastGroup.offset + lastGroup.text.size();
    return source_.substr(afterGroup, tokens_[*order_ + 2].offset - afterGroup);
  }

  // A column named with the table's qualifier, so that no result column of its name stands in
  // for it.
  std::string Qualified(const Term& term) const {
    return qualifier_ + "." + tokens_[term.last].text;
  }

  bool ComparesBinary(const Term& term) const {
    if (!collation_) return false;
    const auto name = collation_(table_, tokens_[term.last].value);
    return name && Upper(*name) == "BINARY";
  }

  // GROUP BY and ORDER BY one key of the columns, or nullopt when one of them may compare
  // otherwise than byte by byte.
  std::optional<std::string> PlannedKey() const {
    std::vector<Term> terms = order_terms_;
    for (const Term& term : Rest()) terms.push_back(term);
    std::string directions, columns;
    for (const Term& term : terms) {
      if (!ComparesBinary(term)) return std::nullopt;
      directions += term.descending ? 'd' : 'a';
      columns += ", " + Qualified(term);
    }
    const std::string key =
        std::string(kGroupKeyFunction) + "('" + directions + "'" + columns + ")";
    return Before() + key + Between() + key;
  }

  std::string Planned() const {
    if (auto keyed = PlannedKey()) return *keyed;
    const std::vector<Term> rest = Rest();
    std::string grouping;
    auto add = [&grouping](const std::string& text) {
      if (!grouping.empty()) grouping += ",";
      grouping += text;
    };
    for (const Term& term : order_terms_) add(Span(term.first, term.last));
    for (const Term& term : rest) add(Span(term.first, term.last));

    std::string out = Before() + grouping + Between() + Span(*order_ + 2, tokens_.size() - 1);
    for (const Term& term : rest) out += ", " + Qualified(term);
    return out;
  }

  std::string source_;
  std::vector<Token> tokens_;
  const SchemaLookup& schema_;
  const CollationLookup& collation_;
  std::optional<std::size_t> from_, where_, group_, having_, order_;
  std::string table_, qualifier_;
  std::vector<Term> group_terms_, order_terms_;
  std::vector<std::string> fixed_;
};

}  // namespace

std::optional<std::string> PlanGroupedOrder(const std::string& sqlite, const SchemaLookup& schema,
                                            const CollationLookup& collation) {
  return Planner(sqlite, schema, collation).Run();
}

}  // namespace sqldb
