/*
 * Gives typed access to the values of a database cursor by column name or position. The
 * constructor indexes the names in upper case; the readers by name look up the position and hand
 * over to those by position, which read the cursor's current row. Each conversion goes by the type
 * that the value arrived in, so the same column may come as a number or as text.
 */
#include "ledger/Rows.h"

#include <cctype>
#include <charconv>

#include "host/Errors.h"
#include "host/ResultPacket.h"

namespace ledger {

namespace {

std::string Upper(std::string text) {
  // Through unsigned char because std::toupper is undefined for a negative char, as a byte of a
  // non-ASCII name can be.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

Rows::Rows(std::unique_ptr<host::Cursor> cursor) : cursor_(std::move(cursor)) {
  const auto& fields = cursor_->fields();
  // emplace keeps the first entry: of two columns whose names differ only in case, the earlier one
  // is found by name, the later one only by position.
  for (std::size_t k = 0; k < fields.size(); ++k) columns_.emplace(Upper(fields[k].name), k);
}

std::size_t Rows::Column(const std::string& column) const {
  auto found = columns_.find(Upper(column));
  if (found == columns_.end()) throw host::HostError("The result has no column " + column);
  return found->second;
}

const std::string& Rows::Name(std::size_t column) const { return cursor_->fields()[column].name; }

bool Rows::IsNull(const std::string& column) const { return IsNull(Column(column)); }
std::string Rows::Text(const std::string& column) const { return Text(Column(column)); }
std::optional<host::Decimal> Rows::Money(const std::string& column) const {
  return Money(Column(column));
}
std::optional<double> Rows::Number(const std::string& column) const {
  return Number(Column(column));
}
std::int64_t Rows::Integer(const std::string& column) const { return Integer(Column(column)); }

bool Rows::IsNull(std::size_t column) const {
  return std::holds_alternative<std::monostate>(cursor_->value(column));
}

std::string Rows::Text(std::size_t column) const { return host::ValueText(cursor_->value(column)); }

std::optional<host::Decimal> Rows::Money(std::size_t column) const {
  return MoneyValue(cursor_->value(column));
}

std::optional<host::Decimal> MoneyValue(const host::DbValue& value) {
  if (auto text = std::get_if<std::string>(&value)) return host::Decimal::Parse(*text);
  // FromUnits counts in fractions of one, so a whole 5 goes in as 5 * kUnit.
  if (auto whole = std::get_if<std::int64_t>(&value))
    return host::Decimal::FromUnits(*whole * host::Decimal::kUnit);
  if (auto real = std::get_if<double>(&value)) return host::Decimal::FromDouble(*real);
  return std::nullopt;
}

std::optional<double> Rows::Number(std::size_t column) const {
  const host::DbValue& value = cursor_->value(column);
  if (auto whole = std::get_if<std::int64_t>(&value)) return static_cast<double>(*whole);
  if (auto real = std::get_if<double>(&value)) return *real;
  if (auto text = std::get_if<std::string>(&value)) {
    double number = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    // from_chars stops at the first character it can't use, so the end is checked too: "12x"
    // throws instead of reading as 12. Empty text throws as well.
    if (error != std::errc() || end != text->data() + text->size())
      throw host::HostError("Column " + Name(column) + " holds '" + *text + "', not a number");
    return number;
  }
  return std::nullopt;
}

std::int64_t Rows::Integer(std::size_t column) const {
  const host::DbValue& value = cursor_->value(column);
  if (auto whole = std::get_if<std::int64_t>(&value)) return *whole;
  // The cast drops the fraction: 2.9 reads as 2, whereas the text "2.9" stops at the point and
  // throws.
  if (auto real = std::get_if<double>(&value)) return static_cast<std::int64_t>(*real);
  if (auto text = std::get_if<std::string>(&value)) {
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    if (error != std::errc() || end != text->data() + text->size())
      throw host::HostError("Column " + Name(column) + " holds '" + *text +
                            "', not a whole number");
    return number;
  }
  return 0;
}

}  // namespace ledger
