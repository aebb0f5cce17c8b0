#pragma once
// Values bound by name to the ":NAME" placeholders of a statement. A typed row of the
// plug-in describes its columns once, in a table of names and members; the table is the row's
// layout, and a statement's placeholders are matched to a layout once, the first time the two
// meet: a placeholder without a value or a value without a placeholder is an error then, not
// a shifted column.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/Export.h"
#include "host/ParamRef.h"
#include "host/Values.h"

namespace host {

// A row of named values. What it refers to must outlive it.
class VOLHOST_API NamedRow {
 public:
  virtual ~NamedRow() = default;
  // The table the row was made from (any address that stays the same for every row of that
  // table); nullptr for a row made by hand, which is matched every time.
  virtual const void* layout() const = 0;
  virtual std::size_t size() const = 0;
  virtual const char* name(std::size_t index) const = 0;
  // Appends the values at `indexes` to `values`, in that order: all of a row in one call.
  virtual void AppendValues(std::span<const std::size_t> indexes,
                            std::vector<ParamRef>& values) const = 0;
};

// A row made by hand: it keeps the values added to it.
class VOLHOST_API NamedValues final : public NamedRow {
 public:
  NamedValues& Add(const char* name, ParamValue value);
  const void* layout() const override { return nullptr; }
  std::size_t size() const override { return values_.size(); }
  const char* name(std::size_t index) const override { return values_[index].first; }
  void AppendValues(std::span<const std::size_t> indexes,
                    std::vector<ParamRef>& values) const override {
    for (std::size_t index : indexes) values.push_back(values_[index].second);
  }

 private:
  std::vector<std::pair<const char*, ParamValue>> values_;
};

// The values of `row` in the order in which `statement` names its placeholders, into `values`
// (which keeps its room from call to call); they refer to the row's values. Raises HostError
// naming every placeholder without a value and every value without a placeholder.
VOLHOST_API void BindByName(const std::string& statement, const NamedRow& row,
                            std::vector<ParamRef>& values);

// The ":NAME" placeholders of a statement, in order, outside quotes and comments.
VOLHOST_API std::vector<std::string> PlaceholderNames(const std::string& statement);

// One column of a typed row: its name and the member that holds its value.
template <class Row>
struct Column {
  const char* name;
  std::variant<std::string Row::*, int Row::*, double Row::*, Decimal Row::*> member;
};

// A typed row named by its column table, which is its layout. It reads the row's members
// where they are: the row must outlive it.
template <class Row>
class TypedRow final : public NamedRow {
 public:
  template <std::size_t N>
  TypedRow(const Row& row, const std::array<Column<Row>, N>& columns)
      : row_(row), columns_(columns) {}
  template <std::size_t N>
  TypedRow(const Row&& row, const std::array<Column<Row>, N>& columns) = delete;

  const void* layout() const override { return columns_.data(); }
  std::size_t size() const override { return columns_.size(); }
  const char* name(std::size_t index) const override { return columns_[index].name; }
  void AppendValues(std::span<const std::size_t> indexes,
                    std::vector<ParamRef>& values) const override {
    for (std::size_t index : indexes)
      std::visit([&](auto member) { values.push_back(row_.*member); }, columns_[index].member);
  }

 private:
  const Row& row_;
  std::span<const Column<Row>> columns_;
};

// The named row of `row` by its column table.
template <class Row, std::size_t N>
TypedRow<Row> ToNamedRow(const Row& row, const std::array<Column<Row>, N>& columns) {
  return TypedRow<Row>(row, columns);
}
template <class Row, std::size_t N>
TypedRow<Row> ToNamedRow(const Row&& row, const std::array<Column<Row>, N>& columns) = delete;

}  // namespace host
