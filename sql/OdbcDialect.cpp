#include "sql/OdbcDialect.h"

#include <cctype>

#include "sql/TsqlCompat.h"

namespace sqldb {

namespace {

std::string Lower(const std::string& text) {
  std::string out = text;
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "#NAME" of letters, digits and '_': safe inside N'...' and as a name.
bool IsPlainLocalTempName(const std::string& name) {
  if (name.size() < 2 || name[0] != '#' || name[1] == '#') return false;
  for (std::size_t i = 1; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i])) && name[i] != '_') return false;
  return true;
}

}  // namespace

OdbcProduct ProductOfDbmsName(const std::string& dbmsName) {
  const std::string name = Lower(dbmsName);
  if (name.find("microsoft sql server") != std::string::npos) return OdbcProduct::SqlServer;
  if (name.find("sqlite") != std::string::npos) return OdbcProduct::Sqlite;
  return OdbcProduct::Other;
}

std::optional<std::string> SqlServerDropIfExists(const std::string& tsql) {
  auto table = DropIfExistsTable(tsql);
  if (!table || !IsPlainLocalTempName(*table)) return std::nullopt;
  return "if object_id(N'tempdb.." + *table + "', N'U') is not null drop table " + *table;
}

}  // namespace sqldb
