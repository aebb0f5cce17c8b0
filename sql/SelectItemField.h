#pragma once
// The type and data size of a result column, by the rules both SQLite paths share (the
// embedded backend and SQLite reached through ODBC): a declared column type as SQL Server
// reports it, else what the select item is (a sum is a float, a count an integer, max(col)
// the column's type, a literal its own, a case its highest branch).
#include <functional>
#include <optional>
#include <string>

#include "host/Gateway.h"
#include "sql/ColumnType.h"
#include "sql/TsqlCompat.h"

namespace sqldb {

// The field of a declared type; nullopt for a type that says nothing (Kind::Other).
std::optional<host::FieldInfo> FieldOfColumnType(const ColumnType& type);

// The declared type of a resolved column, nullopt when unknown.
using DeclaredTypeOf = std::function<std::optional<std::string>(const ColumnRef&)>;

// The field a select item gives; nullopt when the item does not tell (Unknown, or a column
// whose type is not known). The name is left empty.
std::optional<host::FieldInfo> FieldOfSelectItem(const SelectItem& item,
                                                 const DeclaredTypeOf& declared);

}  // namespace sqldb
