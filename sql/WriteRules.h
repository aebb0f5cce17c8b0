#pragma once
// What SQL Server does to a value written into a column: a text longer than varchar(n) is
// refused, a number written to NUMERIC(p,s) is rounded half away from zero to s decimals and
// refused when too large, a text written to a number column is converted or refused. A backend
// that does not do this itself (SQLite) runs every bound value through ConformToColumn.
#include <string>

#include "host/Export.h"
#include "host/ParamRef.h"
#include "host/Values.h"
#include "sql/ColumnType.h"

namespace sqldb {

// Whether ConformToColumn would give `value` back unchanged: a text that fits a text column, a
// whole number for an integer column, a finite number for a float column.
VOLHOST_API bool FitsAsItIs(host::ParamRef value, const ColumnType& type);

// The value as the column stores it. `columnName` ("KJSNDA.NDA002") names the column in errors.
// Raises host::TruncationError, host::NumericOverflowError or host::DbError (a conversion).
VOLHOST_API host::ParamValue ConformToColumn(const host::ParamValue& value, const ColumnType& type,
                                             const std::string& columnName);

}  // namespace sqldb
