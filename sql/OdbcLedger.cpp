#include "sql/OdbcLedger.h"

#include <optional>
#include <string>
#include <vector>

#include "data/SchemaPostgres.h"
#include "data/SchemaSqlServer.h"
#include "data/SchemaSqlite.h"
#include "host/Errors.h"
#include "host/Transaction.h"
#include "sql/TsqlTokenizer.h"

namespace sqldb {

namespace {

// The statements of a script, split at each ';' that ends one, each put together again from
// its tokens: without its comments, whose ';' a driver may take for the end of a statement.
std::vector<std::string> SplitScript(const std::string& script) {
  std::vector<std::string> statements;
  std::string statement;
  for (const Token& token : TokenizeTsql(script)) {
    if (token.isOp(";")) {
      if (!statement.empty()) statements.push_back(statement);
      statement.clear();
      continue;
    }
    if (!statement.empty() && token.spaceBefore) statement += ' ';
    statement += token.text;
  }
  if (!statement.empty()) statements.push_back(statement);
  return statements;
}

}  // namespace

void CreateOdbcLedger(OdbcGateway& gateway, bool force) {
  std::vector<std::string> existing;
  for (const std::string& table : data::LedgerTableNames())
    if (gateway.hasTable(table)) existing.push_back(table);
  if (!existing.empty() && !force) {
    std::string names;
    for (const std::string& table : existing) names += (names.empty() ? "" : ", ") + table;
    throw host::DbError("Ledger exists: " + gateway.description() + " holds " + names +
                        " (use --force)");
  }
  std::vector<std::string> schema;
  switch (gateway.dialect()) {
    case host::Dialect::SqlServer:
      schema = data::SqlServerLedgerSchema();
      break;
    case host::Dialect::Postgres:
      schema = data::PostgresLedgerSchema();
      break;
    case host::Dialect::Sqlite:
      schema = SplitScript(data::kSqliteLedgerSchema);
      break;
  }
  // A schema half made would read as a ledger: all of it or nothing, in the caller's
  // transaction when one is open.
  std::optional<host::Transaction> transaction;
  if (!gateway.inTransaction()) transaction.emplace(gateway);
  for (auto table = existing.rbegin(); table != existing.rend(); ++table)
    gateway.executeNative("DROP TABLE " + *table);
  for (const std::string& statement : schema) gateway.executeNative(statement);
  if (transaction) transaction->Commit();
}

}  // namespace sqldb
