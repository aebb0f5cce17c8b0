#include "sql/SqliteConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <thread>

#include "host/Errors.h"
#include "host/LockWait.h"
#include "sql/ColumnType.h"
#include "sql/DeclaredForms.h"
#include "sql/ExactSum.h"
#include "sql/GroupKey.h"
#include "sql/ServerTime.h"
#include "sql/SqliteErrors.h"
#include "sql/SqliteOpen.h"
#include "sql/TsqlTokenizer.h"
#include "sql/WriteRules.h"

namespace sqldb {

namespace {

// Statements that differ only in their values share one cache entry; this many distinct
// texts is far beyond what a session runs, so a larger cache means texts built with values.
constexpr std::size_t kMaxIdleStatements = 256;

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, const SqliteOptions& options)
    : db_(OpenSqliteFile(path, options)), path_(path), options_(options) {
  try {
    // The host's own wait for a lock (the same bounded time), so that it can report it.
    sqlite3_busy_handler(db_, &SqliteConnection::WaitWhileBusy, this);
    RegisterExactSum(db_);
    RegisterServerTime(db_);
    RegisterGroupKey(db_);
  } catch (...) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

int SqliteConnection::WaitWhileBusy(void* self, int attempt) {
  // The pauses of SQLite's own busy timeout: short at first, then a tenth of a second, so that
  // a lock given up soon is taken soon and the waiting is reported a few times a second.
  static constexpr int kPausesMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  auto* connection = static_cast<SqliteConnection*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (attempt == 0) connection->busySince_ = now;
  const int waited = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now - connection->busySince_).count());
  const int limit = connection->options_.busyTimeoutMs;
  if (waited >= limit) return 0;
  if (connection->options_.reportLockWaits) host::ReportLockWait(waited);
  const int pause = kPausesMs[std::min<std::size_t>(attempt, std::size(kPausesMs) - 1)];
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min(pause, limit - waited)));
  return 1;
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, cached] : statements_) sqlite3_finalize(cached.stmt);
  // An open transaction is rolled back by the close.
  sqlite3_close_v2(db_);
}

std::shared_ptr<const SqliteStatement> SqliteConnection::translate(const std::string& tsql) {
  // Statements come in runs of the same text: comparing it is cheaper than hashing it.
  if (lastTranslation_ != nullptr && lastTranslation_->first == tsql)
    return lastTranslation_->second;
  auto found = translations_.find(tsql);
  if (found != translations_.end()) {
    lastTranslation_ = &*found;
    return found->second;
  }
  SchemaLookup lookup = [this](const std::string& table, const std::string& column) {
    return declaredType(table, column);
  };
  SqliteStatement statement;
  static_cast<Translation&>(statement) = TranslateTsql(tsql, lookup);
  // The backend's own form of the statement, where the ledger meets its needs; the values,
  // the columns they write and the result's items are still those of the statement.
  if (auto form = ChooseForm(options_.forms, data::Backend::Sqlite, tsql, *this))
    statement.sql = std::move(*form);
  for (const ColumnRef& target : statement.parameterTargets) {
    std::optional<ColumnTarget> resolved;
    if (!target.empty())
      if (auto declared = declaredType(target.table, target.column))
        resolved = ColumnTarget{ParseColumnType(*declared), target.table + "." + target.column};
    statement.targets.push_back(std::move(resolved));
  }
  auto translation = std::make_shared<const SqliteStatement>(std::move(statement));
  if (translations_.size() >= kMaxIdleStatements) translations_.clear();
  lastTranslation_ = &*translations_.emplace(tsql, translation).first;
  return translation;
}

const SqliteConnection::Columns& SqliteConnection::columnsOf(const std::string& table) {
  const std::string key = Upper(table);
  auto found = tables_.find(key);
  if (found != tables_.end()) return found->second;
  Columns columns;
  const bool temporary = !table.empty() && table[0] == '#';
  for (const char* schema : {"main", "temp"}) {
    if (temporary && std::string(schema) == "main") continue;
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "select name, type from pragma_table_info(?1, ?2)";
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) RaiseSqliteError(db_, rc, sql);
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, schema, -1, SQLITE_STATIC);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      auto name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      auto type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      columns[Upper(name ? name : "")] = type ? type : "";
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) RaiseSqliteError(db_, rc, sql);
    if (!columns.empty()) break;
  }
  return tables_.emplace(key, std::move(columns)).first->second;
}

std::optional<std::string> SqliteConnection::declaredType(const std::string& table,
                                                          const std::string& column) {
  const Columns& columns = columnsOf(table);
  auto found = columns.find(Upper(column));
  if (found == columns.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> SqliteConnection::collationOf(const std::string& table,
                                                         const std::string& column) {
  const bool temporary = !table.empty() && table[0] == '#';
  const char* collation = nullptr;
  if (sqlite3_table_column_metadata(db_, temporary ? "temp" : "main", table.c_str(), column.c_str(),
                                    nullptr, &collation, nullptr, nullptr, nullptr) != SQLITE_OK ||
      collation == nullptr)
    return std::nullopt;
  return std::string(collation);
}

bool SqliteConnection::comparesBytewise(const std::string& table, const std::string& column) {
  const auto collation = collationOf(table, column);
  return collation && sqlite3_stricmp(collation->c_str(), "BINARY") == 0;
}

bool SqliteConnection::hasIndex(const data::FormIndex& index) {
  // The index of the name on the table: whether it is a table's key, and how it was made.
  const char* sql =
      "select il.origin, il.\"unique\", il.partial, m.sql from pragma_index_list(?2) as il left "
      "join main.sqlite_master as m on m.type = 'index' and m.name = il.name where il.name = ?1 "
      "collate nocase";
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) RaiseSqliteError(db_, rc, sql);
  sqlite3_bind_text(stmt, 1, index.name, -1, SQLITE_STATIC);
  sqlite3_bind_text(stmt, 2, index.table, -1, SQLITE_STATIC);
  rc = sqlite3_step(stmt);
  const bool found = rc == SQLITE_ROW;
  const auto text = [&stmt](int column) {
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return std::string(value ? value : "");
  };
  const std::string origin = found ? text(0) : "";
  const bool uniqueWhole =
      found && sqlite3_column_int(stmt, 1) == 1 && sqlite3_column_int(stmt, 2) == 0;
  const std::string made = found ? text(3) : "";
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) RaiseSqliteError(db_, rc, sql);
  if (!found) return false;
  if (const auto key = PrimaryKeyColumn(index.definition)) {
    // The key of that one column alone, comparing as stored.
    if (origin != "pk" || !uniqueWhole) return false;
    const char* columns = "select name, coll from pragma_index_xinfo(?1) where key = 1";
    rc = sqlite3_prepare_v2(db_, columns, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) RaiseSqliteError(db_, rc, columns);
    sqlite3_bind_text(stmt, 1, index.name, -1, SQLITE_STATIC);
    int count = 0;
    bool same = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      ++count;
      same = same && sqlite3_stricmp(text(0).c_str(), key->c_str()) == 0 &&
             sqlite3_stricmp(text(1).c_str(), "BINARY") == 0;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) RaiseSqliteError(db_, rc, columns);
    return count == 1 && same;
  }
  // Another tool's index of the same name may hold other columns or rows.
  try {
    return SameTokens(made, index.definition);
  } catch (const host::DbError&) {
    return false;
  }
}

bool SqliteConnection::textsAreUtf8() {
  if (!utf8_) {
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "pragma encoding";
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) RaiseSqliteError(db_, rc, sql);
    rc = sqlite3_step(stmt);
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    utf8_ = rc == SQLITE_ROW && name != nullptr && std::string(name) == "UTF-8";
    sqlite3_finalize(stmt);
  }
  return *utf8_;
}

void SqliteConnection::schemaChanged() {
  tables_.clear();
  translations_.clear();
  lastTranslation_ = nullptr;
}

PreparedStatement* SqliteConnection::acquire(const std::string& sql, const std::string& statement) {
  // As translate(): the statement of the run before, found by comparing its text.
  if (lastStatement_ != nullptr && !lastStatement_->second.lent && lastStatement_->first == sql) {
    lastStatement_->second.lent = true;
    return &lastStatement_->second;
  }
  auto found = statements_.find(sql);
  if (found != statements_.end() && !found->second.lent) {
    lastStatement_ = &*found;
    found->second.lent = true;
    return &found->second;
  }
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    RaiseSqliteError(db_, rc, statement);
  }
  if (!stmt) throw host::DbError("Empty statement: " + statement, "42000");
  ++prepared_;
  PreparedStatement* prepared = nullptr;
  if (found == statements_.end() && statements_.size() < kMaxIdleStatements) {
    lastStatement_ = &*statements_.try_emplace(sql, stmt).first;
    prepared = &lastStatement_->second;
    prepared->cached = true;
  } else {
    prepared = new PreparedStatement(stmt);
  }
  prepared->lent = true;
  return prepared;
}

void SqliteConnection::release(PreparedStatement* prepared) {
  if (!prepared->cached) {
    sqlite3_finalize(prepared->stmt);
    delete prepared;
    return;
  }
  // The bindings stay: the next use binds only the values that differ.
  sqlite3_reset(prepared->stmt);
  prepared->lent = false;
}

void SqliteConnection::bind(PreparedStatement& prepared,
                            const std::shared_ptr<const SqliteStatement>& translation,
                            host::ParamRefs params, const std::string& statement) {
  if (params.size() != translation->parameterCount ||
      static_cast<int>(params.size()) != sqlite3_bind_parameter_count(prepared.stmt))
    throw host::DbError("The statement has " + std::to_string(translation->parameterCount) +
                            " placeholders but " + std::to_string(params.size()) +
                            " values were given: " + statement.substr(0, 200),
                        "07002");
  if (prepared.checkedFor != translation) {
    // Another translation (after a schema change, or another text of the same statement) may
    // have other columns: its values are checked anew.
    prepared.bindings.clear();
    prepared.checkedFor = translation;
  }
  const auto& targets = translation->targets;
  for (std::size_t k = 0; k < params.size(); ++k) {
    const auto& target = targets[k];
    const int rc = prepared.bindings.bind(k, params[k], target ? &*target : nullptr);
    if (rc != SQLITE_OK) RaiseSqliteError(db_, rc, statement);
  }
}

}  // namespace sqldb
