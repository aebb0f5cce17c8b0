/*
 * Works out the type and data size of a result column from a declared column type or from the
 * parsed select item. FieldOfSelectItem answers sums, counts and literals directly, and looks up
 * columns through the caller's `declared`, passing the type text on to FieldOfColumnType. Where
 * nothing can be told the result is nullopt, and names are left empty.
 */
#include "sql/SelectItemField.h"

#include <algorithm>

namespace sqldb {

namespace {

using host::FieldInfo;
using host::FieldType;
using Item = SelectItem::Kind;

}  // namespace

std::optional<FieldInfo> FieldOfColumnType(const ColumnType& type) {
  switch (type.kind) {
    case ColumnType::Kind::Text:
      return FieldInfo{"", FieldType::Text, type.dataSize()};
    case ColumnType::Kind::Integer:
      return FieldInfo{"", FieldType::Integer, type.dataSize()};
    case ColumnType::Kind::Decimal:
    // Exact decimals are reported as floats too, though with the size of their own declared type.
    case ColumnType::Kind::Float:
      return FieldInfo{"", FieldType::Float, type.dataSize()};
    case ColumnType::Kind::Other:
      break;
  }
  return std::nullopt;
}

std::optional<FieldInfo> FieldOfSelectItem(const SelectItem& item, const DeclaredTypeOf& declared) {
  auto ofColumn = [&](const ColumnRef& ref) -> std::optional<FieldInfo> {
    // A column not yet resolved to a table is not looked up, since its name alone could belong to
    // several tables.
    if (ref.empty() || ref.table.empty()) return std::nullopt;
    auto type = declared(ref);
    return type ? FieldOfColumnType(ParseColumnType(*type)) : std::nullopt;
  };
  switch (item.kind) {
    case Item::Sum:
    case Item::RealLiteral:
      return FieldInfo{"", FieldType::Float, 8};
    case Item::Count:
    case Item::IntegerLiteral:
      return FieldInfo{"", FieldType::Integer, 4};
    case Item::TextLiteral:
      return FieldInfo{"", FieldType::Text, item.textBytes + 1};
    case Item::Column:
    case Item::MaxMin:
      return ofColumn(item.column);
    case Item::Case: {
      // The branch of the highest type decides, as in SQL Server: float, then int, then text.
      bool real = item.caseReal, integer = item.caseInteger, text = item.caseText;
      int textSize = 0;
      for (const auto& ref : item.resultColumns) {
        auto info = ofColumn(ref);
        // A branch of unknown type is passed over, and the others decide without it. Text columns
        // of sizes 11 and 31 give 31; one integer branch beside them makes the whole case an
        // integer of size 4.
        if (!info) continue;
        real |= info->type == FieldType::Float;
        integer |= info->type == FieldType::Integer;
        if (info->type == FieldType::Text) {
          text = true;
          textSize = std::max(textSize, info->dataSize);
        }
      }
      if (real) return FieldInfo{"", FieldType::Float, 8};
      if (integer) return FieldInfo{"", FieldType::Integer, 4};
      if (text) return FieldInfo{"", FieldType::Text, textSize};
      break;
    }
    case Item::Unknown:
      break;
  }
  return std::nullopt;
}

}  // namespace sqldb
