#pragma once
// Values bound by name to the ":NAME" placeholders of a statement. A typed row of the
// plug-in describes its columns once, in a table of names and members; the table is the row's
// layout, and a statement's placeholders are matched to a layout once, the first time the two
// meet: a placeholder without a value or a value without a placeholder is an error then, not
// a shifted column.
#include <array>
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "host/Export.h"
#include "host/Values.h"

namespace host {

struct NamedValue {
  const char* name;
  ParamValue value;
};

class VOLHOST_API NamedRow {
 public:
  // `layout` names the table the row was made from (any address that stays the same for every
  // row of that table); nullptr for a row made by hand, which is matched every time.
  explicit NamedRow(const void* layout = nullptr) : layout_(layout) {}
  NamedRow& Add(const char* name, ParamValue value) {
    values_.push_back({name, std::move(value)});
    return *this;
  }
  const void* layout() const { return layout_; }
  const std::vector<NamedValue>& values() const { return values_; }

 private:
  const void* layout_;
  std::vector<NamedValue> values_;
};

// The values of `row` in the order in which `statement` names its placeholders. Raises
// HostError naming every placeholder without a value and every value without a placeholder.
VOLHOST_API ParamRow BindByName(const std::string& statement, const NamedRow& row);

// The ":NAME" placeholders of a statement, in order, outside quotes and comments.
VOLHOST_API std::vector<std::string> PlaceholderNames(const std::string& statement);

// One column of a typed row: its name and the member that holds its value.
template <class Row>
struct Column {
  const char* name;
  std::variant<std::string Row::*, int Row::*, Decimal Row::*> member;
};

// The named row of `row` by its column table.
template <class Row, std::size_t N>
NamedRow ToNamedRow(const Row& row, const std::array<Column<Row>, N>& columns) {
  NamedRow named(&columns);
  for (const Column<Row>& column : columns)
    std::visit([&](auto member) { named.Add(column.name, row.*member); }, column.member);
  return named;
}

}  // namespace host
