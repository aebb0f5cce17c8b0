/*
 * Gathers the rows of a repeated single-row INSERT and sends them as one statement with many rows.
 * Gathers() decides by the statement's text whether it qualifies, Add() stores the checked values
 * one row after another in values_, and Flush() binds them all to a text that Text() builds by
 * repeating the row of placeholders. A change of statement or a full batch makes Add() flush by
 * itself; otherwise the gateway calls Flush() or Discard().
 */
#include "sql/OdbcInsertBatch.h"

#include <sql.h>
#include <sqlext.h>

#include <iterator>

#include "sql/OdbcConnection.h"
#include "sql/TsqlTokenizer.h"

namespace sqldb {

namespace {

// Rows that one statement carries, well within the values the server binds.
constexpr std::size_t kMaxRows = 200;

// Where the row of values begins in "insert ... values (...)", the last thing in the text;
// npos for any other statement.
std::size_t TupleOffset(const std::string& sql) {
  // In "insert into t (a) values (?)" the row starts at offset 25. An "insert ... select" has no
  // VALUES outside parentheses, and "values (1), (2)" goes on after its first row, so both give
  // npos.
  const std::vector<Token> tokens = TokenizeTsql(sql);
  std::size_t values = tokens.size();
  int depth = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].isOp("(")) ++depth;
    if (tokens[i].isOp(")")) --depth;
    // Words inside parentheses are passed over, so a column named values in the column list is not
    // taken for the keyword.
    if (depth == 0 && tokens[i].isWord("VALUES")) values = i;
  }
  if (tokens.empty() || !tokens[0].isWord("INSERT") || values + 2 >= tokens.size() ||
      !tokens[values + 1].isOp("("))
    return std::string::npos;
  depth = 0;
  for (std::size_t i = values + 1; i < tokens.size(); ++i) {
    if (tokens[i].isOp("(")) ++depth;
    if (tokens[i].isOp(")") && --depth == 0)
      return i + 1 == tokens.size() ? tokens[values + 1].offset : std::string::npos;
  }
  return std::string::npos;
}

}  // namespace

bool OdbcInsertBatch::Gathers(const Translation& translation) {
  if (translation.kind != StatementKind::Insert) return false;
  auto found = tuples_.find(translation.sql);
  if (found == tuples_.end()) {
    if (tuples_.size() > 256) tuples_.clear();
    const std::size_t offset = TupleOffset(translation.sql);
    found = tuples_.emplace(translation.sql, offset == std::string::npos ? 0 : offset).first;
  }
  // 0 can stand for "none" because a text that qualifies starts with INSERT, which puts its row
  // further on.
  return found->second > 0;
}

void OdbcInsertBatch::Add(OdbcConnection& connection,
                          std::shared_ptr<const Translation> translation,
                          const host::ParamRow& values, const std::string& statement) {
  // Translations are compared by pointer, so an equal text translated into another object starts a
  // new batch.
  if (rows_ > 0 && translation_ != translation) Flush(connection);
  // Checked now, against its columns, as the statement alone would be.
  host::ParamRow sent = connection.sentValues(*translation, values, statement);
  translation_ = std::move(translation);
  statement_ = statement;
  values_.insert(values_.end(), std::make_move_iterator(sent.begin()),
                 std::make_move_iterator(sent.end()));
  if (++rows_ == kMaxRows) Flush(connection);
}

void OdbcInsertBatch::Flush(OdbcConnection& connection) {
  if (rows_ == 0) return;
  // The text, values and statement are taken out before Discard(), and Discard() comes before the
  // send: a batch that fails is not sent again by the next flush.
  const std::string sql = Text(*translation_, rows_);
  const host::ParamRow values = std::move(values_);
  const std::string statement = statement_;
  Discard();
  OdbcStatementLease lease(connection.shared_from_this(), sql, statement);
  OdbcBoundValues bound;
  connection.bindSent(lease.get(), values, statement, bound);
  connection.check(SQLExecute(lease.get()), lease.get(), statement);
  connection.runToEnd(lease.get(), statement);
}

void OdbcInsertBatch::Discard() {
  translation_.reset();
  statement_.clear();
  values_.clear();
  rows_ = 0;
}

std::string OdbcInsertBatch::Text(const Translation& one, std::size_t rows) {
  // Kept by row count as well as text: 450 rows of one INSERT go as 200, 200 and 50 and need two
  // texts.
  auto found = texts_.find({one.sql, rows});
  if (found != texts_.end()) return found->second;
  const std::string tuple = one.sql.substr(tuples_.at(one.sql));
  std::string text = one.sql;
  for (std::size_t r = 1; r < rows; ++r) text += ", " + tuple;
  if (texts_.size() > 64) texts_.clear();
  return texts_.emplace(std::pair{one.sql, rows}, std::move(text)).first->second;
}

}  // namespace sqldb
