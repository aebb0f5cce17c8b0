/*
 * Reads the type text of a column declaration into a kind with its length, precision and scale,
 * and derives from these the data size a result column reports. Parsing folds case and blanks
 * first, then separates the name from up to two bracketed numbers, and picks the kind by name
 * last, so a name outside the lists keeps the defaults.
 */
#include "sql/ColumnType.h"

#include <cctype>
#include <cstdlib>

namespace sqldb {

int ColumnType::dataSize() const {
  switch (kind) {
    case Kind::Text:
      // varchar(14) gives 15; an unknown length stays 0 and does not become 1.
      return length > 0 ? length + 1 : 0;
    case Kind::Integer:
      // A 64-bit integer reports 4 as well: `wide` plays no part here.
      return 4;
    case Kind::Decimal:
    case Kind::Float:
      return 8;
    case Kind::Other:
      break;
  }
  return 0;
}

ColumnType ParseColumnType(const std::string& declared) {
  // Upper case without blanks: "varCHAR (14)" -> "VARCHAR(14)".
  std::string text;
  for (char c : declared)
    if (!std::isspace(static_cast<unsigned char>(c)))
      text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string name = text.substr(0, text.find('('));
  int first = 0, second = 0;
  bool hasFirst = false, hasSecond = false;
  if (std::size_t open = text.find('('); open != std::string::npos) {
    const char* p = text.c_str() + open + 1;
    char* end = nullptr;
    first = static_cast<int>(std::strtol(p, &end, 10));
    // strtol leaves `end` at `p` when it finds no number, so "(MAX)" counts as no length, while
    // "(14,4)" stops at the comma and goes on to read 4.
    hasFirst = end != p;
    if (*end == ',') {
      p = end + 1;
      second = static_cast<int>(std::strtol(p, &end, 10));
      hasSecond = end != p;
    }
  }

  ColumnType type;
  if (name == "VARCHAR" || name == "CHAR" || name == "NVARCHAR" || name == "NCHAR" ||
      name == "CHARACTER") {
    type.kind = ColumnType::Kind::Text;
    // SQL Server's char without a length is char(1); varchar(max) reads as no limit.
    type.length = hasFirst ? first : (name == "CHAR" || name == "NCHAR" ? 1 : 0);
  } else if (name == "TEXT" || name == "NTEXT" || name == "CLOB") {
    type.kind = ColumnType::Kind::Text;
  } else if (name == "NUMERIC" || name == "DECIMAL" || name == "DEC") {
    type.kind = ColumnType::Kind::Decimal;
    // A bare NUMERIC becomes 18 digits with none after the point, and NUMERIC(14) becomes 14 and
    // 0.
    type.precision = hasFirst ? first : 18;
    type.scale = hasSecond ? second : 0;
  } else if (name == "INT" || name == "SMALLINT" || name == "TINYINT") {
    type.kind = ColumnType::Kind::Integer;
  } else if (name == "INTEGER" || name == "BIGINT") {
    type.kind = ColumnType::Kind::Integer;
    type.wide = true;
  } else if (name == "FLOAT" || name == "REAL" || name == "DOUBLE" || name == "DOUBLEPRECISION") {
    type.kind = ColumnType::Kind::Float;
  }
  return type;
}

}  // namespace sqldb
