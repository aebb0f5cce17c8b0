#pragma once
// One SQLite connection with its caches: translations by T-SQL text, prepared statements by
// SQLite text, declared column types by table. Shared by the gateway and its open cursors, so
// that a cursor may outlive the gateway that made it.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/ParamRef.h"
#include "host/Values.h"
#include "sql/ColumnType.h"
#include "sql/DeclaredForms.h"
#include "sql/SqliteBindings.h"
#include "sql/SqliteGateway.h"
#include "sql/TsqlCompat.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sqldb {

// A translated statement with the columns its placeholders write, their declared types read
// once: binding a row then looks nothing up.
struct SqliteStatement : Translation {
  std::vector<std::optional<ColumnTarget>> targets;  // per placeholder
};

// A prepared statement and the values bound to it.
struct PreparedStatement {
  explicit PreparedStatement(sqlite3_stmt* prepared) : stmt(prepared), bindings(prepared) {}
  sqlite3_stmt* stmt;
  SqliteBindings bindings;
  // The translation whose columns the bound values were checked against.
  std::shared_ptr<const SqliteStatement> checkedFor;
  // Whether the connection's cache holds it; one that it does not is finalized when given back.
  bool cached = false;
  bool lent = false;
};

class SqliteConnection final : public LedgerFacts {
 public:
  SqliteConnection(const std::string& path, const SqliteOptions& options);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  sqlite3* handle() const { return db_; }
  int busyTimeoutMs() const { return options_.busyTimeoutMs; }
  const std::string& path() const { return path_; }
  const SqliteOptions& options() const { return options_; }
  std::size_t statementsPrepared() const { return prepared_; }

  // The translation of a T-SQL text, cached until the schema changes.
  std::shared_ptr<const SqliteStatement> translate(const std::string& tsql);

  // The declared type of a column ("varchar(14)"); a '#' table is looked up in the temporary
  // schema, another in the main one and then the temporary one.
  std::optional<std::string> declaredType(const std::string& table, const std::string& column);

  // What the ledger says for the needs of a declared form (sql/DeclaredForms.h). An index is
  // one of the main schema; a column compares bytewise under BINARY.
  bool hasIndex(const data::FormIndex& index) override;
  bool comparesBytewise(const std::string& table, const std::string& column) override;
  bool textsAreUtf8() override;

  // Forgets what depends on the schema, after a statement that changed it.
  void schemaChanged();

  // A prepared statement for `sql`, from the cache when it is idle. `statement` names it in
  // errors. Give it back with release().
  PreparedStatement* acquire(const std::string& sql, const std::string& statement);
  void release(PreparedStatement* prepared);

  // Binds `params` by position, each value made fit for the column it writes. The statement
  // keeps what is bound to it: `params` may go once this returns.
  void bind(PreparedStatement& prepared, const std::shared_ptr<const SqliteStatement>& translation,
            host::ParamRefs params, const std::string& statement);

 private:
  // SQLite's busy handler: waits up to the busy timeout for another connection's lock and
  // reports the time waited to the host (host/LockWait.h).
  static int WaitWhileBusy(void* self, int attempt);

  using Columns = std::map<std::string, std::string>;  // upper-case column -> declared type
  const Columns& columnsOf(const std::string& table);
  // The collation of `column` in `table` ("BINARY"); nullopt when there is no such column.
  std::optional<std::string> collationOf(const std::string& table, const std::string& column);

  sqlite3* db_ = nullptr;
  std::string path_;
  SqliteOptions options_;
  std::size_t prepared_ = 0;
  std::chrono::steady_clock::time_point busySince_;
  std::unordered_map<std::string, std::shared_ptr<const SqliteStatement>> translations_;
  // The entry of translations_ found last (its address stays while the entry does).
  const std::pair<const std::string, std::shared_ptr<const SqliteStatement>>* lastTranslation_ =
      nullptr;
  // One prepared statement per text, lent out to one user at a time; a second user at once
  // gets a statement of its own, finalized when given back. Entries stay where they are.
  std::unordered_map<std::string, PreparedStatement> statements_;
  std::pair<const std::string, PreparedStatement>* lastStatement_ = nullptr;  // found last
  std::map<std::string, Columns> tables_;  // upper-case table -> its columns
  std::optional<bool> utf8_;               // the database's texts are UTF-8
};

// Gives a statement back to its connection when it goes out of scope.
class StatementLease {
 public:
  StatementLease(std::shared_ptr<SqliteConnection> connection, const std::string& sql,
                 const std::string& statement)
      : connection_(std::move(connection)), prepared_(connection_->acquire(sql, statement)) {}
  ~StatementLease() { reset(); }
  StatementLease(const StatementLease&) = delete;
  StatementLease& operator=(const StatementLease&) = delete;

  sqlite3_stmt* get() const { return prepared_ ? prepared_->stmt : nullptr; }
  PreparedStatement& prepared() const { return *prepared_; }
  void reset() {
    if (prepared_) connection_->release(prepared_);
    prepared_ = nullptr;
  }

 private:
  std::shared_ptr<SqliteConnection> connection_;
  PreparedStatement* prepared_;
};

}  // namespace sqldb
