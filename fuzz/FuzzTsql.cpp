// The T-SQL compatibility layer on any text: it translates or refuses with a database error,
// every placeholder has its entry, and what it gives SQLite is well-formed text again; the same
// for the text narrowed to a period range. What the ODBC backend sends SQL Server for a
// drop-if-exists batch drops the one local temporary table the batch names.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "host/Errors.h"
#include "host/Helpers.h"
#include "sql/OdbcDialect.h"
#include "sql/TsqlCompat.h"
#include "sql/TsqlTokenizer.h"

namespace {

using sqldb::SchemaLookup;
using sqldb::SqlTarget;

// A few columns of the ledger, so that text concatenation with '+' is taken.
std::optional<std::string> Ledger(const std::string& table, const std::string& column) {
  if (column.size() != 6 || table.empty()) return std::nullopt;
  if (column.compare(0, 3, "NFA") == 0) return column < "NFA010" ? "varchar(10)" : "NUMERIC(14,4)";
  if (column.compare(0, 3, "NDB") == 0) return column == "NDB006" ? "INT" : "varCHAR(14)";
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const std::string sql(reinterpret_cast<const char*>(data) + 1, size - 1);
  const SqlTarget target = options & 1 ? SqlTarget::SqlServer : SqlTarget::Sqlite;
  const SchemaLookup schema = options & 2 ? SchemaLookup(Ledger) : SchemaLookup();
  try {
    for (const sqldb::Token& token : sqldb::TokenizeTsql(sql)) {
      if (sql.compare(token.offset, token.text.size(), token.text) != 0) __builtin_trap();
    }
    const sqldb::Translation translation = sqldb::TranslateTsql(sql, schema, target);
    // The backend binds each value to its placeholder's target.
    if (translation.parameterTargets.size() != translation.parameterCount) __builtin_trap();
    sqldb::TokenizeTsql(translation.sql);
  } catch (const host::HostError&) {
    // Refused with a clear error: what the layer does with what it does not know.
  }
  // The period range appended to the text, as the balance query gets it: the text is kept in
  // front, the two keys are bound, and the whole goes through the layer as well.
  const host::SqlStatement narrowed =
      host::GenStartEndSQL(host::SqlStatement(sql), "NFA002+NFA003", "200401", "200405");
  if (narrowed.text.compare(0, sql.size(), sql) != 0 || narrowed.params.size() != 2)
    __builtin_trap();
  try {
    sqldb::TranslateTsql(narrowed.text + " group by NFA001", schema, target);
  } catch (const host::HostError&) {
  }
  try {
    if (const auto sound = sqldb::SqlServerDropIfExists(sql)) {
      const auto table = sqldb::DropIfExistsTable(sql);
      if (!table || sound->rfind("drop table " + *table) + table->size() + 11 != sound->size())
        __builtin_trap();
      sqldb::TokenizeTsql(*sound);
    }
  } catch (const host::HostError&) {
  }
  return 0;
}
