#pragma once
// Reading a cursor's values by column name, the way the host's own commands need them: texts
// with NULL as empty, money as exact decimals, NULL kept apart where it matters.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/Decimal.h"
#include "host/Export.h"
#include "host/Gateway.h"

namespace ledger {

// A value as money: NULL is nothing; a number or a number's text an exact decimal.
VOLHOST_API std::optional<host::Decimal> MoneyValue(const host::DbValue& value);

class VOLHOST_API Rows {
 public:
  explicit Rows(std::unique_ptr<host::Cursor> cursor);
  bool Next() { return cursor_->next(); }

  bool IsNull(const std::string& column) const;
  // NULL reads as the empty text; numbers as their decimal text.
  std::string Text(const std::string& column) const;
  // NULL is nothing; a number or a number's text as an exact decimal.
  std::optional<host::Decimal> Money(const std::string& column) const;
  std::optional<double> Number(const std::string& column) const;
  std::int64_t Integer(const std::string& column) const;  // NULL reads as 0

  // The same by a column's position, found once by Column() for reading many rows.
  std::size_t Column(const std::string& column) const;
  const host::DbValue& Value(std::size_t column) const { return cursor_->value(column); }
  bool IsNull(std::size_t column) const;
  std::string Text(std::size_t column) const;
  std::optional<host::Decimal> Money(std::size_t column) const;
  std::optional<double> Number(std::size_t column) const;
  std::int64_t Integer(std::size_t column) const;

 private:
  const std::string& Name(std::size_t column) const;

  std::unique_ptr<host::Cursor> cursor_;
  std::map<std::string, std::size_t> columns_;  // upper-case name -> position
};

}  // namespace ledger
