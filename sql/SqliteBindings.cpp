/*
 * Binds values to the parameters of a prepared SQLite statement and skips those that already hold
 * the same value. A slot per parameter remembers what SQLite holds (`bound`) and, when the value
 * had to be converted first, what the caller gave (`given`). bind() compares with the slot,
 * bindAnew() converts where the column needs it, and bindValue() makes the SQLite call. This
 * relies on bindings outliving sqlite3_reset and on nothing else binding to the statement.
 */
#include "sql/SqliteBindings.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <type_traits>

#include "sql/WriteRules.h"

namespace sqldb {

namespace {

// The same value: doubles by their bits, as -0.0 is not 0.0.
template <class T>
bool Same(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, double>)
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  else
    return a == b;
}

// The type has to match as well as the value: an int 1 is not the same as a double 1.0.
template <class T, class... Types>
bool Holds(const std::variant<Types...>& held, const T& value) {
  if constexpr ((std::is_same_v<T, Types> || ...)) {
    const T* same = std::get_if<T>(&held);
    return same != nullptr && Same(*same, value);
  } else {
    return false;  // an exact decimal is never bound as it is
  }
}

}  // namespace

SqliteBindings::SqliteBindings(sqlite3_stmt* stmt)
    : stmt_(stmt), slots_(std::make_unique<Slot[]>(sqlite3_bind_parameter_count(stmt))) {}

// Both sides are cleared together. A slot that kept its value would make the next equal bind
// return at once, while SQLite holds NULL.
void SqliteBindings::clear() {
  sqlite3_clear_bindings(stmt_);
  for (int i = 0, n = sqlite3_bind_parameter_count(stmt_); i < n; ++i) slots_[i] = Slot();
}

// `index` counts from 0 and must be below the statement's parameter count. The target takes no
// part in the comparison, so a parameter has to keep the same target from call to call.
int SqliteBindings::bind(std::size_t index, host::ParamRef value, const ColumnTarget* target) {
  Slot& slot = slots_[index];
  return value.visit([&](const auto& given) {
    if (slot.given ? Holds(*slot.given, given) : Holds(slot.bound, given)) return SQLITE_OK;
    return bindAnew(slot, index, given, target);
  });
}

template <class T>
int SqliteBindings::bindAnew(Slot& slot, std::size_t index, const T& value,
                             const ColumnTarget* target) {
  if constexpr (!std::is_same_v<T, host::Decimal>) {
    // A decimal skips this branch, as it must become another type before SQLite can take it.
    if (target == nullptr || FitsAsItIs(value, target->type)) {
      slot.given.reset();
      return Holds(slot.bound, value) ? SQLITE_OK : bindValue(slot, index, value);
    }
  }
  host::ParamValue given(value);
  // Without a target only a decimal gets this far, so std::get cannot fail.
  const host::ParamValue conformed =
      target != nullptr ? ConformToColumn(given, target->type, target->name)
                        : host::ParamValue(std::get<host::Decimal>(given).ToDouble());
  const int rc = std::visit(
      [&](const auto& bound) -> int {
        using B = std::decay_t<decltype(bound)>;
        if constexpr (std::is_same_v<B, host::Decimal>)
          return bindValue(slot, index, bound.ToDouble());
        else
          return Holds(slot.bound, bound) ? SQLITE_OK : bindValue(slot, index, bound);
      },
      conformed);
  // Remembering the value as given spares the conversion when it comes again. After a failure
  // nothing is remembered, so the same value is tried anew.
  if (rc == SQLITE_OK)
    slot.given = std::move(given);
  else
    slot.given.reset();
  return rc;
}

template <class T>
int SqliteBindings::bindValue(Slot& slot, std::size_t index, const T& value) {
  // SQLite numbers parameters from 1, so index 0 is parameter 1.
  const int column = static_cast<int>(index) + 1;
  int rc = SQLITE_OK;
  if constexpr (std::is_same_v<T, std::string>) {
    // With SQLITE_STATIC SQLite keeps a pointer to the slot's string instead of a copy. The string
    // must therefore stay in place until the parameter is bound again or cleared, and the slots
    // must outlive the statement's last step.
    if (auto* held = std::get_if<std::string>(&slot.bound))
      held->assign(value);
    else
      slot.bound.template emplace<std::string>(value);
    const std::string& bound = std::get<std::string>(slot.bound);
    // data() of an empty string is not null: an empty text stays a text, never NULL.
    rc = sqlite3_bind_text(stmt_, column, bound.data(), static_cast<int>(bound.size()),
                           SQLITE_STATIC);
  } else if constexpr (std::is_same_v<T, int>) {
    rc = sqlite3_bind_int(stmt_, column, value);
    slot.bound = value;
  } else {
    rc = sqlite3_bind_double(stmt_, column, value);
    slot.bound = value;
  }
  if (rc != SQLITE_OK) slot.bound = std::monostate();
  return rc;
}

}  // namespace sqldb
