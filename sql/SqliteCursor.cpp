#include "sql/SqliteCursor.h"

#include <sqlite3.h>

#include <algorithm>

#include "host/Errors.h"
#include "sql/ColumnType.h"
#include "sql/SelectItemField.h"
#include "sql/SqliteErrors.h"

namespace sqldb {

namespace {

using host::FieldInfo;
using host::FieldType;

}  // namespace

SqliteCursor::SqliteCursor(std::shared_ptr<SqliteConnection> connection,
                           std::unique_ptr<StatementLease> lease,
                           std::shared_ptr<const Translation> translation, std::string statement)
    : connection_(std::move(connection)),
      translation_(std::move(translation)),
      lease_(std::move(lease)),
      statement_(std::move(statement)),
      utf8_(connection_->textsAreUtf8()) {
  sqlite3_stmt* stmt = lease_->get();
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    RaiseSqliteError(connection_->handle(), rc, statement_);
  const int count = sqlite3_column_count(stmt);
  for (int c = 0; c < count; ++c) fields_.push_back(describe(c, rc == SQLITE_ROW));
  firstPending_ = rc == SQLITE_ROW;
  if (rc == SQLITE_DONE) {
    done_ = true;
    lease_->reset();
  }
}

FieldInfo SqliteCursor::describe(int column, bool haveRow) const {
  sqlite3_stmt* stmt = lease_->get();
  const char* name = sqlite3_column_name(stmt, column);
  auto named = [&](FieldInfo info) {
    info.name = name ? name : "";
    return info;
  };
  if (const char* decl = sqlite3_column_decltype(stmt, column))
    if (auto info = FieldOfColumnType(ParseColumnType(decl))) return named(*info);

  const auto& items = translation_->selectItems;
  if (static_cast<int>(items.size()) == sqlite3_column_count(stmt)) {
    auto declared = [&](const ColumnRef& ref) {
      return connection_->declaredType(ref.table, ref.column);
    };
    if (auto info = FieldOfSelectItem(items[column], declared)) return named(*info);
  }

  switch (haveRow ? sqlite3_column_type(stmt, column) : SQLITE_NULL) {
    case SQLITE_INTEGER:
      return named({"", FieldType::Integer, 4});
    case SQLITE_FLOAT:
      return named({"", FieldType::Float, 8});
    default:
      return named({"", FieldType::Text, 0});
  }
}

void SqliteCursor::readRow() {
  sqlite3_stmt* stmt = lease_->get();
  const std::size_t count = fields_.size();
  row_.resize(count);
  for (std::size_t c = 0; c < count; ++c) {
    // One call into the statement a column; the value's own accessors are cheaper.
    sqlite3_value* value = sqlite3_column_value(stmt, static_cast<int>(c));
    host::DbValue& out = row_[c];
    const int type = sqlite3_value_type(value);
    switch (type) {
      case SQLITE_NULL:
        out = std::monostate{};
        break;
      case SQLITE_INTEGER:
        // A NUMERIC column stores 1500.0 as the integer 1500; a Float field reads it as a real.
        if (fields_[c].type == FieldType::Float)
          out = sqlite3_value_double(value);
        else
          out = static_cast<std::int64_t>(sqlite3_value_int64(value));
        break;
      case SQLITE_FLOAT:
        out = sqlite3_value_double(value);
        break;
      default: {
        // A text in UTF-8 whatever the ledger's encoding: SQLite converts one stored in UTF-16,
        // and then gives its size in UTF-8. Stored in UTF-8, a text is taken as its bytes, which
        // spares SQLite the copy that would end it with a zero.
        auto text = type == SQLITE_TEXT && !utf8_
                        ? reinterpret_cast<const char*>(sqlite3_value_text(value))
                        : reinterpret_cast<const char*>(sqlite3_value_blob(value));
        const auto bytes = static_cast<std::size_t>(sqlite3_value_bytes(value));
        // The text of the row before keeps its room for this one; one of the same length (a
        // code, a currency) is written over.
        auto* held = std::get_if<std::string>(&out);
        if (!held)
          out.emplace<std::string>(text ? text : "", bytes);
        else if (held->size() == bytes)
          std::copy_n(text, bytes, held->data());
        else
          held->assign(text ? text : "", bytes);
        break;
      }
    }
  }
}

void SqliteCursor::takeRow(std::vector<host::DbValue>& row) {
  // The caller's values come back for the next row, which reuses their room.
  row.swap(row_);
}

bool SqliteCursor::next() {
  if (done_) return false;
  if (firstPending_) {
    firstPending_ = false;
    readRow();
    return true;
  }
  int rc = sqlite3_step(lease_->get());
  if (rc == SQLITE_ROW) {
    readRow();
    return true;
  }
  done_ = true;
  row_.clear();
  if (rc != SQLITE_DONE) RaiseSqliteError(connection_->handle(), rc, statement_);
  lease_->reset();  // the statement goes back to the cache at once
  return false;
}

const host::DbValue& SqliteCursor::value(std::size_t column) const {
  if (column >= row_.size())
    throw host::DbError("No value in column " + std::to_string(column) +
                        (row_.empty() ? ": the cursor is not on a row" : ""));
  return row_[column];
}

}  // namespace sqldb
