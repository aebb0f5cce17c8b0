#pragma once
// One SQLite connection with its caches: translations by T-SQL text, prepared statements by
// SQLite text, declared column types by table. Shared by the gateway and its open cursors, so
// that a cursor may outlive the gateway that made it.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/Values.h"
#include "sql/ColumnType.h"
#include "sql/SqliteGateway.h"
#include "sql/TsqlCompat.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sqldb {

// A translated statement with the columns its placeholders write, their declared types read
// once: binding a row then looks nothing up.
struct SqliteStatement : Translation {
  struct Target {
    ColumnType type;
    std::string name;  // "KJSNDA.NDA002", for errors
  };
  std::vector<std::optional<Target>> targets;  // per placeholder
};

class SqliteConnection {
 public:
  SqliteConnection(const std::string& path, const SqliteOptions& options);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  sqlite3* handle() const { return db_; }
  int busyTimeoutMs() const { return options_.busyTimeoutMs; }
  std::size_t statementsPrepared() const { return prepared_; }

  // The translation of a T-SQL text, cached until the schema changes.
  std::shared_ptr<const SqliteStatement> translate(const std::string& tsql);

  // The declared type of a column ("varchar(14)"); a '#' table is looked up in the temporary
  // schema, another in the main one and then the temporary one.
  std::optional<std::string> declaredType(const std::string& table, const std::string& column);

  // True when `column` alone is a unique key of `table` (main schema): its one-column primary
  // key or a unique index on it alone.
  bool uniqueKey(const std::string& table, const std::string& column);

  // Forgets what depends on the schema, after a statement that changed it.
  void schemaChanged();

  // A prepared statement for `sql`, from the cache when it is idle. `statement` names it in
  // errors. Give it back with release().
  sqlite3_stmt* acquire(const std::string& sql, const std::string& statement);
  void release(const std::string& sql, sqlite3_stmt* stmt);

  // Binds `params` by position, each value made fit for the column it writes. SQLite reads the
  // values in place: from `params` when `paramsOutlive` the statement's use and the value fits
  // as it is, otherwise from `held`, which must outlive the statement's use.
  void bind(sqlite3_stmt* stmt, const SqliteStatement& translation, const host::ParamRow& params,
            const std::string& statement, host::ParamRow& held, bool paramsOutlive);

 private:
  // SQLite's busy handler: waits up to the busy timeout for another connection's lock and
  // reports the time waited to the host (host/LockWait.h).
  static int WaitWhileBusy(void* self, int attempt);

  using Columns = std::map<std::string, std::string>;  // upper-case column -> declared type
  const Columns& columnsOf(const std::string& table);

  sqlite3* db_ = nullptr;
  SqliteOptions options_;
  std::size_t prepared_ = 0;
  std::chrono::steady_clock::time_point busySince_;
  std::unordered_map<std::string, std::shared_ptr<const SqliteStatement>> translations_;
  // One prepared statement per text, lent out to one user at a time; a second user at once
  // gets a statement of its own, finalized when given back.
  struct Cached {
    sqlite3_stmt* stmt;
    bool lent;
  };
  std::unordered_map<std::string, Cached> statements_;
  std::map<std::string, Columns> tables_;                    // upper-case table -> its columns
  std::map<std::string, std::set<std::string>> uniqueKeys_;  // upper-case table -> columns
};

// Gives a statement back to its connection when it goes out of scope, and holds the values
// bound to it until then. `sql` must outlive the lease (a translation's text, or the caller's).
class StatementLease {
 public:
  StatementLease(std::shared_ptr<SqliteConnection> connection, const std::string& sql,
                 const std::string& statement)
      : connection_(std::move(connection)),
        sql_(sql),
        stmt_(connection_->acquire(sql_, statement)) {}
  ~StatementLease() { reset(); }
  StatementLease(const StatementLease&) = delete;
  StatementLease& operator=(const StatementLease&) = delete;

  sqlite3_stmt* get() const { return stmt_; }
  host::ParamRow& held() { return held_; }
  void reset() {
    if (stmt_) connection_->release(sql_, stmt_);
    stmt_ = nullptr;
  }

 private:
  std::shared_ptr<SqliteConnection> connection_;
  const std::string& sql_;
  sqlite3_stmt* stmt_;
  host::ParamRow held_;
};

}  // namespace sqldb
