#pragma once
// The SQLite backend of the database gateway: one connection to a ledger file, the plug-in's
// T-SQL run through the compatibility layer, SQL Server's write checks on bound values.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/Forms.h"
#include "host/Export.h"
#include "host/Gateway.h"

namespace sqldb {

struct SqliteOptions {
  // How long a statement or begin() waits for another connection's write lock.
  int busyTimeoutMs = 15000;
  // Create the file when it is missing; otherwise a missing file is an error.
  bool create = false;
  // Only read: the file, its journal mode and its folder stay as they are (SqliteOpen.h).
  bool readOnly = false;
  // The registered SQLite file system (VFS) to open the file with; empty: the default one.
  std::string vfs;
  // The declared forms that the connection may run instead of a statement's general
  // translation (data/Forms.h), each where the ledger meets its needs; none: every statement
  // runs as translated. The rows are the same either way.
  std::span<const data::StatementForm> forms = data::DeclaredForms();
  // Report a wait for another connection's lock while it lasts (host/LockWait.h); off for a
  // connection that a thread other than the form's reads with.
  bool reportLockWaits = true;
};

class SqliteConnection;

class VOLHOST_API SqliteGateway final : public host::Gateway {
 public:
  explicit SqliteGateway(std::shared_ptr<SqliteConnection> connection);
  ~SqliteGateway() override;

  host::Dialect dialect() const override { return host::Dialect::Sqlite; }
  void execute(const std::string& sql, const host::ParamRow& params = {}) override;
  void executeInPlace(const std::string& sql, host::ParamRefs params) override;
  std::unique_ptr<host::Cursor> query(const std::string& sql,
                                      const host::ParamRow& params = {}) override;
  void begin() override;
  void commit() override;
  void rollback() override;
  bool inTransaction() const override;
  void savepoint(const std::string& name) override;
  void rollbackTo(const std::string& name) override;
  void release(const std::string& name) override;
  // Another connection to the same file, read-only; none for a database in memory.
  std::unique_ptr<host::Gateway> openReader() override;
  // The commits of other connections seen (PRAGMA data_version) and what this one wrote.
  std::string ledgerMark() override;
  void interrupt() override;
  // SQLite's rowid, under the first of its names that no column of the table takes; none for a
  // table WITHOUT ROWID.
  std::string rowIdColumn(const std::string& table) override;

  // How many statements the connection has compiled so far; a statement run again comes from
  // the cache and does not count.
  std::size_t statementsPrepared() const;

  // The text that SQLite runs for `sql`: its declared form where the ledger meets its needs,
  // else its translation.
  std::string sqliteText(const std::string& sql) const;

  // How SQLite runs that text: its query plan, a line a step, each indented by two blanks for
  // every step it belongs to ("SEARCH KJSNFA USING COVERING INDEX …").
  std::vector<std::string> queryPlan(const std::string& sql) const;

 private:
  // What a transaction has written: the rows it inserted, updated or deleted in any table,
  // and the main schema's version (a temporary table may come and go).
  struct Written {
    std::int64_t rows = 0;
    std::string mainSchema;
    bool operator==(const Written&) const = default;
  };
  Written WrittenSoFar() const;

  std::shared_ptr<SqliteConnection> connection_;
  Written atBegin_;
};

// Opens the ledger at `path`. A missing file is a host::DbError "Ledger database not found:
// <path>" and no file is created, unless `options.create` is set.
VOLHOST_API std::unique_ptr<host::Gateway> OpenSqliteGateway(const std::string& path,
                                                             const SqliteOptions& options = {});

}  // namespace sqldb
