/*
 * Holds the product-specific decisions as functions from text to text or to a product, with no
 * connection and no state of their own. Driver names and type names are compared in lower case,
 * since their spelling varies. What is not recognised falls through: to the product Other, to the
 * type text as given, or to nullopt. The connection string functions rely on the attribute parser,
 * so braces and key case are handled there.
 */
#include "sql/OdbcDialect.h"

#include <cctype>
#include <utility>

#include "sql/OdbcConnectionString.h"
#include "sql/TsqlCompat.h"

namespace sqldb {

namespace {

std::string Lower(const std::string& text) {
  std::string out = text;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "#NAME" of letters, digits and '_': safe inside N'...' and as a name.
bool IsPlainLocalTempName(const std::string& name) {
  // A second '#' marks a global temporary table, so "##X" is refused, as is a lone "#".
  if (name.size() < 2 || name[0] != '#' || name[1] == '#') return false;
  for (std::size_t i = 1; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i])) && name[i] != '_') return false;
  return true;
}

}  // namespace

OdbcProduct ProductOfDbmsName(const std::string& dbmsName) {
  const std::string name = Lower(dbmsName);
  // A substring is enough, so extra words around the product name do no harm; an empty name gives
  // Other.
  if (name.find("microsoft sql server") != std::string::npos) return OdbcProduct::SqlServer;
  if (name.find("sqlite") != std::string::npos) return OdbcProduct::Sqlite;
  if (name.find("postgresql") != std::string::npos) return OdbcProduct::Postgres;
  return OdbcProduct::Other;
}

std::string PostgresDeclaredType(const std::string& formatted) {
  static const std::pair<const char*, const char*> kNames[] = {{"character varying", "varchar"},
                                                               {"character", "char"},
                                                               {"integer", "int"},
                                                               {"double precision", "float"},
                                                               {"real", "float"},
                                                               {"smallint", "smallint"},
                                                               {"bigint", "bigint"},
                                                               {"numeric", "numeric"},
                                                               {"text", "text"}};
  const std::string type = Lower(formatted);
  for (const auto& [name, declared] : kNames) {
    const std::string prefix = name;
    // The name must be followed by the end or a '(', so "character varying(10)" does not match
    // "character" but does match its own entry, and the rest "(10)" is kept: "varchar(10)". An
    // array such as "integer[]" matches nothing and is returned unchanged.
    if (type.rfind(prefix, 0) == 0 && (type.size() == prefix.size() || type[prefix.size()] == '('))
      return declared + type.substr(prefix.size());
  }
  return formatted;
}

bool NamesPostgresDriver(const std::string& connectionString) {
  // A string that names only a DSN has no DRIVER attribute and therefore gives false.
  const std::string driver = Lower(AttributeValue(connectionString, "DRIVER").value_or(""));
  return driver.find("psqlodbc") != std::string::npos ||
         driver.find("postgresql") != std::string::npos;
}

std::string WithPostgresDriverDefaults(const std::string& connectionString, bool fetchInParts) {
  // Each key is added only when absent, so a setting in the caller's string stands:
  // "DRIVER=psqlodbc;Debug=1" gains Protocol and CommLog but keeps Debug=1.
  std::string out = connectionString;
  for (const auto& [key, value] :
       {std::pair{"Protocol", "7.4-0"}, std::pair{"CommLog", "0"}, std::pair{"Debug", "0"}})
    if (!HasAttribute(out, key)) out = WithAttribute(out, key, value);
  if (fetchInParts)
    for (const auto& [key, value] :
         {std::pair{"UseDeclareFetch", "1"}, std::pair{"Fetch", "10000"}})
      if (!HasAttribute(out, key)) out = WithAttribute(out, key, value);
  return out;
}

std::optional<std::string> SqlServerDropIfExists(const std::string& tsql) {
  auto table = DropIfExistsTable(tsql);
  // The name is pasted both into a quoted literal and as a bare identifier below, so only letters,
  // digits and '_' after the '#' may pass; a quote or a blank would change the batch.
  if (!table || !IsPlainLocalTempName(*table)) return std::nullopt;
  return "if object_id(N'tempdb.." + *table + "', N'U') is not null drop table " + *table;
}

}  // namespace sqldb
