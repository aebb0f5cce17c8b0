#include "sql/SqliteCursor.h"

#include <sqlite3.h>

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
      statement_(std::move(statement)) {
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
  row_.resize(fields_.size());
  for (std::size_t c = 0; c < fields_.size(); ++c) {
    const int column = static_cast<int>(c);
    switch (sqlite3_column_type(stmt, column)) {
      case SQLITE_NULL:
        row_[c] = std::monostate{};
        break;
      case SQLITE_INTEGER:
        // A NUMERIC column stores 1500.0 as the integer 1500; a Float field reads it as a real.
        if (fields_[c].type == FieldType::Float)
          row_[c] = sqlite3_column_double(stmt, column);
        else
          row_[c] = static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
        break;
      case SQLITE_FLOAT:
        row_[c] = sqlite3_column_double(stmt, column);
        break;
      default: {
        auto text = reinterpret_cast<const char*>(sqlite3_column_blob(stmt, column));
        int bytes = sqlite3_column_bytes(stmt, column);
        row_[c] = std::string(text ? text : "", static_cast<std::size_t>(bytes));
        break;
      }
    }
  }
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
