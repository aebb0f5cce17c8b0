#include "sql/OdbcCursor.h"

#include <sqlext.h>

#include <cctype>

#include "host/Errors.h"
#include "sql/ColumnType.h"
#include "sql/SelectItemField.h"
#include "sql/TsqlTokenizer.h"

namespace sqldb {

namespace {

using host::FieldInfo;
using host::FieldType;

// The declared type that the driver's description of a column amounts to.
ColumnType TypeOfOdbcColumn(SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT digits) {
  ColumnType type;
  switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
      type.kind = ColumnType::Kind::Text;
      // varchar(max) reports no size (0) or a huge one: no limit.
      type.length = size > 0 && size <= 8000 ? static_cast<int>(size) : 0;
      break;
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIT:
      type.kind = ColumnType::Kind::Integer;
      break;
    case SQL_BIGINT:
      type.kind = ColumnType::Kind::Integer;
      type.wide = true;
      break;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      type.kind = ColumnType::Kind::Decimal;
      type.precision = static_cast<int>(size);
      type.scale = digits;
      break;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
      type.kind = ColumnType::Kind::Float;
      break;
    default:
      // Long texts, dates, times and anything else are read as text.
      type.kind = ColumnType::Kind::Text;
      break;
  }
  return type;
}

}  // namespace

std::optional<std::string> ReadOdbcText(OdbcConnection& connection, SQLHSTMT stmt,
                                        SQLUSMALLINT column, const std::string& statement) {
  std::string out;
  char buffer[4096];
  for (;;) {
    SQLLEN length = 0;
    SQLRETURN rc = SQLGetData(stmt, column, SQL_C_CHAR, buffer, sizeof buffer, &length);
    if (rc == SQL_NO_DATA) break;  // the last piece was read already
    connection.check(rc, stmt, statement);
    if (length == SQL_NULL_DATA) return std::nullopt;
    // A piece that did not fit fills the buffer but for its terminator; more follows.
    if (length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(sizeof buffer)) {
      out.append(buffer, sizeof buffer - 1);
      continue;
    }
    out.append(buffer, static_cast<std::size_t>(length));
    break;
  }
  return out;
}

OdbcCursor::OdbcCursor(std::shared_ptr<OdbcConnection> connection,
                       std::unique_ptr<OdbcStatementLease> lease,
                       std::shared_ptr<const Translation> translation, std::string statement)
    : connection_(std::move(connection)),
      lease_(std::move(lease)),
      translation_(std::move(translation)),
      statement_(std::move(statement)) {
  SQLSMALLINT count = 0;
  connection_->check(SQLNumResultCols(lease_->get(), &count), lease_->get(), statement_);
  for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(count); ++c)
    fields_.push_back(describe(c, static_cast<std::size_t>(count)));
  if (count == 0) {
    done_ = true;
    lease_->reset();
  }
}

FieldInfo OdbcCursor::describe(SQLUSMALLINT column, std::size_t count) const {
  SQLCHAR name[256] = {0};
  SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
  SQLULEN size = 0;
  connection_->check(SQLDescribeCol(lease_->get(), column, name, sizeof name, &nameLength, &sqlType,
                                    &size, &digits, &nullable),
                     lease_->get(), statement_);
  FieldInfo info{"", FieldType::Text, 0};
  if (auto described = FieldOfColumnType(TypeOfOdbcColumn(sqlType, size, digits)))
    info = *described;
  if (connection_->translates() && translation_->selectItems.size() == count) {
    // The driver does not know what a sum or max(col) gives; the select item does.
    auto declared = [this](const ColumnRef& ref) {
      return connection_->declaredType(ref.table, ref.column);
    };
    const SelectItem& item = translation_->selectItems[column - 1];
    if (auto typed = FieldOfSelectItem(item, declared))
      info = *typed;
    else if (item.kind == SelectItem::Kind::Unknown && info.type == FieldType::Text)
      // An expression has no declared length; the driver's 255 is a default of its own.
      info.dataSize = 0;
  }
  info.name = reinterpret_cast<const char*>(name);
  if (connection_->product() == OdbcProduct::Postgres)
    info.name = AskedName(info.name, column, count);
  return info;
}

std::string OdbcCursor::AskedName(const std::string& given, SQLUSMALLINT column,
                                  std::size_t count) const {
  // PostgreSQL folds a name that is not quoted to lower case; one with a capital was quoted.
  for (char c : given)
    if (std::isupper(static_cast<unsigned char>(c))) return given;
  if (translation_->selectItems.size() == count) {
    const std::string& spelled = translation_->selectItems[column - 1].name;
    if (Upper(spelled) == Upper(given)) return spelled;
  }
  // The names of this system's tables and results are capitals.
  return Upper(given);
}

void OdbcCursor::readRow() {
  SQLHSTMT stmt = lease_->get();
  row_.assign(fields_.size(), std::monostate{});
  for (std::size_t c = 0; c < fields_.size(); ++c) {
    const auto column = static_cast<SQLUSMALLINT>(c + 1);
    SQLLEN length = 0;
    switch (fields_[c].type) {
      case FieldType::Integer: {
        SQLBIGINT whole = 0;
        connection_->check(SQLGetData(stmt, column, SQL_C_SBIGINT, &whole, 0, &length), stmt,
                           statement_);
        if (length != SQL_NULL_DATA) row_[c] = static_cast<std::int64_t>(whole);
        break;
      }
      case FieldType::Float: {
        double real = 0;
        connection_->check(SQLGetData(stmt, column, SQL_C_DOUBLE, &real, 0, &length), stmt,
                           statement_);
        if (length != SQL_NULL_DATA) row_[c] = real;
        break;
      }
      case FieldType::Text:
        if (auto text = ReadOdbcText(*connection_, stmt, column, statement_))
          row_[c] = std::move(*text);
        break;
    }
  }
}

bool OdbcCursor::next() {
  if (done_) return false;
  SQLRETURN rc = SQLFetch(lease_->get());
  if (rc == SQL_NO_DATA) {
    done_ = true;
    row_.clear();
    lease_->reset();  // the statement goes back to the cache at once, the connection is free
    return false;
  }
  try {
    connection_->check(rc, lease_->get(), statement_);
    readRow();
  } catch (...) {
    done_ = true;
    row_.clear();
    lease_->reset();
    throw;
  }
  return true;
}

void OdbcCursor::takeRow(std::vector<host::DbValue>& row) {
  // The caller's values come back for the next row, which reuses their room.
  row.swap(row_);
}

const host::DbValue& OdbcCursor::value(std::size_t column) const {
  if (column >= row_.size())
    throw host::DbError("No value in column " + std::to_string(column) +
                        (row_.empty() ? ": the cursor is not on a row" : ""));
  return row_[column];
}

}  // namespace sqldb
