#pragma once
// A column's declared type read the way SQL Server reads it: "varchar(14)" is text of at most
// 14 bytes, "NUMERIC(14,4)" a decimal with 14 digits of which 4 after the point.
#include <string>

#include "host/Export.h"

namespace sqldb {

struct ColumnType {
  enum class Kind { Text, Decimal, Integer, Float, Other };
  Kind kind = Kind::Other;
  int length = 0;     // Text: the declared length in bytes, 0 when none is declared
  int precision = 0;  // Decimal: total digits
  int scale = 0;      // Decimal: digits after the point
  bool wide = false;  // Integer: 64 bits (bigint) rather than int's 32

  // The data size a result column of this type reports: declared length + 1 for text
  // (0 when unknown), 4 for integers, 8 for floating and decimal numbers, as the host's data
  // layer reports them.
  int dataSize() const;
};

// Reads a declared type; unknown or empty texts give Kind::Other.
VOLHOST_API ColumnType ParseColumnType(const std::string& declared);

}  // namespace sqldb
