#include "sql/SqliteGateway.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "host/Errors.h"
#include "sql/SqliteConnection.h"
#include "sql/SqliteCursor.h"
#include "sql/SqliteErrors.h"

namespace sqldb {

namespace {

// Runs a statement that gives no rows and takes no values; returns SQLite's result code.
int RunPlain(const std::shared_ptr<SqliteConnection>& connection, const std::string& sql) {
  StatementLease lease(connection, sql, sql);
  int rc = sqlite3_step(lease.get());
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) RaiseSqliteError(connection->handle(), rc, sql);
  return rc;
}

// The first column of the first row of a statement that takes no values (a setting of a
// PRAGMA), as text; empty when it gives no row or fails.
std::string FirstColumn(const std::shared_ptr<SqliteConnection>& connection,
                        const std::string& sql) {
  StatementLease lease(connection, sql, sql);
  if (sqlite3_step(lease.get()) != SQLITE_ROW) return {};
  const unsigned char* text = sqlite3_column_text(lease.get(), 0);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// In WAL mode a reader never holds a writer up; with a rollback journal it would keep the
// writer from writing its pages into the file, while it waits for the writer to take its rows.
bool InWalMode(const std::shared_ptr<SqliteConnection>& connection) {
  return sqlite3_stricmp(FirstColumn(connection, "PRAGMA main.journal_mode").c_str(), "wal") == 0;
}

}  // namespace

SqliteGateway::Written SqliteGateway::WrittenSoFar() const {
  return {sqlite3_total_changes64(connection_->handle()),
          FirstColumn(connection_, "PRAGMA main.schema_version")};
}

SqliteGateway::SqliteGateway(std::shared_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)) {}

SqliteGateway::~SqliteGateway() = default;

void SqliteGateway::execute(const std::string& sql, const host::ParamRow& params) {
  executeInPlace(sql, host::RefsTo(params));
}

void SqliteGateway::executeInPlace(const std::string& sql, host::ParamRefs params) {
  auto translation = connection_->translate(sql);
  StatementLease lease(connection_, translation->sql, sql);
  connection_->bind(lease.prepared(), translation, params, sql);
  int rc;
  while ((rc = sqlite3_step(lease.get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) RaiseSqliteError(connection_->handle(), rc, sql);
  if (translation->changesSchema()) connection_->schemaChanged();
}

std::unique_ptr<host::Cursor> SqliteGateway::query(const std::string& sql,
                                                   const host::ParamRow& params) {
  auto translation = connection_->translate(sql);
  auto lease = std::make_unique<StatementLease>(connection_, translation->sql, sql);
  connection_->bind(lease->prepared(), translation, host::RefsTo(params), sql);
  return std::make_unique<SqliteCursor>(connection_, std::move(lease), translation, sql);
}

void SqliteGateway::begin() {
  if (inTransaction())
    throw host::DbError("A transaction is already open on this connection", "25000");
  try {
    RunPlain(connection_, "BEGIN IMMEDIATE");
    atBegin_ = WrittenSoFar();
  } catch (const host::BusyError&) {
    throw host::BusyError("another connection kept the write lock for more than " +
                          std::to_string(connection_->busyTimeoutMs()) + " ms");
  }
}

void SqliteGateway::commit() {
  if (!inTransaction()) throw host::DbError("No transaction is open to commit", "25000");
  RunPlain(connection_, "COMMIT");
}

void SqliteGateway::rollback() {
  // Nothing to undo when no transaction is open (SQLite may have ended it on an error).
  if (inTransaction()) RunPlain(connection_, "ROLLBACK");
}

bool SqliteGateway::inTransaction() const {
  return sqlite3_get_autocommit(connection_->handle()) == 0;
}

void SqliteGateway::savepoint(const std::string& name) {
  if (!inTransaction()) throw host::DbError("A savepoint needs an open transaction", "25000");
  RunPlain(connection_, "SAVEPOINT " + host::SavepointName(name));
}

void SqliteGateway::rollbackTo(const std::string& name) {
  RunPlain(connection_, "ROLLBACK TO SAVEPOINT " + host::SavepointName(name));
  // What was undone may have made or dropped a table.
  connection_->schemaChanged();
}

void SqliteGateway::release(const std::string& name) {
  RunPlain(connection_, "RELEASE SAVEPOINT " + host::SavepointName(name));
}

std::unique_ptr<host::Gateway> SqliteGateway::openReader() {
  if (inTransaction() && WrittenSoFar() != atBegin_) return nullptr;
  const std::string& path = connection_->path();
  if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) return nullptr;
  if (!InWalMode(connection_)) return nullptr;
  SqliteOptions options = connection_->options();
  options.create = false;
  options.readOnly = true;
  options.reportLockWaits = false;
  try {
    return std::make_unique<SqliteGateway>(std::make_shared<SqliteConnection>(path, options));
  } catch (const host::DbError&) {
    return nullptr;  // read on this connection instead
  }
}

std::string SqliteGateway::ledgerMark() {
  // data_version changes with every commit of another connection (as the open transaction,
  // if any, sees them) but not with this connection's own writes, which the rest counts.
  const std::string committed = FirstColumn(connection_, "PRAGMA main.data_version");
  if (committed.empty()) return {};
  const Written written = WrittenSoFar();
  return committed + ":" + std::to_string(written.rows) + ":" + written.mainSchema;
}

void SqliteGateway::interrupt() { sqlite3_interrupt(connection_->handle()); }

std::string SqliteGateway::rowIdColumn(const std::string& table) {
  const bool plain = !table.empty() && std::all_of(table.begin(), table.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
  if (!plain) return {};
  for (const char* name : {"rowid", "_rowid_", "oid"}) {
    if (connection_->declaredType(table, name)) continue;  // the table's own column
    // A table WITHOUT ROWID has none by any name.
    const std::string probe = std::string("select ") + name + " from " + table + " where 0";
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(connection_->handle(), probe.c_str(), -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK ? name : std::string();
  }
  return {};
}

std::size_t SqliteGateway::statementsPrepared() const { return connection_->statementsPrepared(); }

std::string SqliteGateway::sqliteText(const std::string& sql) const {
  return connection_->translate(sql)->sql;
}

std::vector<std::string> SqliteGateway::queryPlan(const std::string& sql) const {
  const std::string explain = "EXPLAIN QUERY PLAN " + connection_->translate(sql)->sql;
  StatementLease lease(connection_, explain, sql);
  std::map<int, int> depth;  // of each step by its id
  std::vector<std::string> plan;
  int rc;
  while ((rc = sqlite3_step(lease.get())) == SQLITE_ROW) {
    const int id = sqlite3_column_int(lease.get(), 0);
    const int parent = sqlite3_column_int(lease.get(), 1);
    const auto found = depth.find(parent);
    const int level = found == depth.end() ? 0 : found->second + 1;
    depth[id] = level;
    const auto* detail = reinterpret_cast<const char*>(sqlite3_column_text(lease.get(), 3));
    plan.push_back(std::string(2 * static_cast<std::size_t>(level), ' ') + (detail ? detail : ""));
  }
  if (rc != SQLITE_DONE) RaiseSqliteError(connection_->handle(), rc, sql);
  return plan;
}

std::unique_ptr<host::Gateway> OpenSqliteGateway(const std::string& path,
                                                 const SqliteOptions& options) {
  return std::make_unique<SqliteGateway>(std::make_shared<SqliteConnection>(path, options));
}

}  // namespace sqldb
