#include "sql/SqliteBindings.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>

namespace sqldb {

SqliteBindings::SqliteBindings(sqlite3_stmt* stmt)
    : stmt_(stmt), bound_(std::make_unique<Bound[]>(sqlite3_bind_parameter_count(stmt))) {}

int SqliteBindings::bind(std::size_t index, host::ParamRef value) {
  if (const auto* string = value.get_if<std::string>()) return text(index, *string);
  if (const auto* number = value.get_if<int>()) return whole(index, *number);
  if (const auto* exact = value.get_if<host::Decimal>()) return real(index, exact->ToDouble());
  return real(index, *value.get_if<double>());
}

int SqliteBindings::text(std::size_t index, std::string_view value) {
  Bound& bound = bound_[index];
  std::string* held = std::get_if<std::string>(&bound);
  if (held != nullptr && *held == value) return SQLITE_OK;
  if (held == nullptr) held = &bound.emplace<std::string>();
  held->assign(value);
  // data() of an empty string is not null: an empty text stays a text, never NULL.
  const int rc = sqlite3_bind_text(stmt_, static_cast<int>(index) + 1, held->data(),
                                   static_cast<int>(held->size()), SQLITE_STATIC);
  if (rc != SQLITE_OK) bound = std::monostate();
  return rc;
}

int SqliteBindings::whole(std::size_t index, int value) {
  Bound& bound = bound_[index];
  if (const int* held = std::get_if<int>(&bound); held != nullptr && *held == value)
    return SQLITE_OK;
  const int rc = sqlite3_bind_int(stmt_, static_cast<int>(index) + 1, value);
  bound = rc == SQLITE_OK ? Bound(value) : Bound();
  return rc;
}

int SqliteBindings::real(std::size_t index, double value) {
  Bound& bound = bound_[index];
  // The same bits: -0.0 is not 0.0.
  if (const double* held = std::get_if<double>(&bound);
      held != nullptr && std::bit_cast<std::uint64_t>(*held) == std::bit_cast<std::uint64_t>(value))
    return SQLITE_OK;
  const int rc = sqlite3_bind_double(stmt_, static_cast<int>(index) + 1, value);
  bound = rc == SQLITE_OK ? Bound(value) : Bound();
  return rc;
}

}  // namespace sqldb
