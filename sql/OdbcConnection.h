#pragma once
// One ODBC connection with its caches: translations by T-SQL text, prepared statements by the
// text sent, declared column types by table (SQLite through ODBC). Shared by the gateway and
// its open cursors, so that a cursor may outlive the gateway that made it.
#include <sql.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/Gateway.h"
#include "host/Values.h"
#include "sql/ColumnType.h"
#include "sql/OdbcErrors.h"
#include "sql/OdbcGateway.h"
#include "sql/TsqlCompat.h"

namespace sqldb {

// The buffers of a statement's bound values; they must live until the statement has run.
struct OdbcBoundValues {
  std::vector<std::string> texts;
  std::vector<SQLINTEGER> integers;
  std::vector<double> reals;
  std::vector<SQLLEN> lengths;
};

class OdbcConnection : public std::enable_shared_from_this<OdbcConnection> {
 public:
  OdbcConnection(const std::string& connectionString, const OdbcOptions& options);
  ~OdbcConnection();
  OdbcConnection(const OdbcConnection&) = delete;
  OdbcConnection& operator=(const OdbcConnection&) = delete;

  SQLHDBC handle() const { return dbc_; }
  host::Dialect dialect() const {
    if (product_ == OdbcProduct::SqlServer) return host::Dialect::SqlServer;
    if (product_ == OdbcProduct::Postgres) return host::Dialect::Postgres;
    return host::Dialect::Sqlite;
  }
  OdbcProduct product() const { return product_; }
  // Whether statements go through the compatibility layer.
  bool translates() const { return product_ != OdbcProduct::SqlServer; }
  const std::string& productName() const { return productName_; }
  const std::string& description() const { return description_; }

  // What a T-SQL text becomes for the product, cached until the schema changes.
  std::shared_ptr<const Translation> translate(const std::string& tsql);
  // The declared type of a column, read from the product (SQLite: pragma_table_info,
  // PostgreSQL: its catalog); a '#' table is looked up among the temporary ones.
  std::optional<std::string> declaredType(const std::string& table, const std::string& column);
  void schemaChanged();

  // A prepared statement for `sql`, from the cache when one is idle; `statement` names it in
  // errors. An empty `sql` gives a statement for a catalog function, never cached. Give it
  // back with release().
  SQLHSTMT acquire(const std::string& sql, const std::string& statement);
  void release(const std::string& sql, SQLHSTMT stmt);

  // Binds `params` by position with their C and SQL types; through the compatibility layer each
  // value is first made fit for the column it writes.
  void bind(SQLHSTMT stmt, const Translation& translation, const host::ParamRow& params,
            const std::string& statement, OdbcBoundValues& values);
  // The values that `translation`'s placeholders send, one each, made fit for the columns they
  // write; raises as the statement would (a text too long, a number too large).
  host::ParamRow sentValues(const Translation& translation, const host::ParamRow& params,
                            const std::string& statement);
  // Binds values as sentValues gives them, by position.
  void bindSent(SQLHSTMT stmt, const host::ParamRow& sent, const std::string& statement,
                OdbcBoundValues& values);

  // Raises the driver's error for a call on `stmt` (or on the connection when null) that did
  // not succeed; SQL_NO_DATA passes.
  void check(SQLRETURN rc, SQLHSTMT stmt, const std::string& statement);

  // Runs a text of the product's own SQL without values.
  void executeDirect(const std::string& sql);
  // Runs a statement to its end, through every result a batch gives.
  void runToEnd(SQLHSTMT stmt, const std::string& statement);

  void begin();
  void commit();
  void rollback();
  bool inTransaction() const { return inTransaction_; }
  // The server's id of the transaction whose COMMIT the lost connection left unanswered
  // (PostgreSQL's pg_current_xact_id), empty when no commit went so; the transaction is over
  // for this connection either way.
  const std::string& unansweredCommit() const { return unansweredCommit_; }
  // What the server says of transaction `id` (pg_xact_status): "COMMITTED", "ABORTED",
  // "IN PROGRESS", "UNKNOWN" when it no longer knows it, or "NOT RECORDED" when a server that
  // stopped since has no record of it at all (it cannot have committed).
  std::string transactionStatus(const std::string& id);
  // Every later call says `why` the connection is of no more use.
  void markLost(const std::string& why) {
    lost_ = true;
    lostWhy_ = why;
  }
  // PostgreSQL ends the whole transaction on a failed statement: what follows fails, and its
  // COMMIT rolls back. rolledBackToSavepoint() says that the failure was undone.
  bool failureEndsTransaction() const { return product_ == OdbcProduct::Postgres; }
  void rolledBackToSavepoint() {
    failedInTransaction_ = false;
    firstFailure_.clear();
  }

 private:
  class PostgresFacts;
  using Columns = std::map<std::string, std::string>;  // upper-case column -> declared type
  const Columns& columnsOf(const std::string& table);
  Columns readColumns(const std::string& sql, const std::vector<host::ParamValue>& values);
  // The declared type of the column that each placeholder of `translation` writes, read once.
  const std::vector<std::optional<ColumnType>>& targetTypes(const Translation& translation);
  void connect(const std::string& connectionString, const OdbcOptions& options);
  void readProduct();
  void prepareSession(const OdbcOptions& options);
  // Whether the connection has the exact sums (vsum, vsum_diff).
  bool hasExactSums();
  void requireLive() const;
  void setAutocommit(bool on);
  // PostgreSQL: the ledger's writer lock of the transaction, waited for a bounded time.
  void takeWriterLock();
  void freeStatements();

  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
  bool lost_ = false;  // the driver said the connection is gone
  std::string lostWhy_;
  std::string unansweredCommit_;
  std::string description_;
  std::string productName_;
  OdbcProduct product_ = OdbcProduct::Other;
  bool driverTransactions_ = false;
  int lockTimeoutMs_ = 0;
  bool endingDropsStatements_ = false;  // SQL_CB_DELETE: prepare again after a transaction
  bool inTransaction_ = false;
  bool failedInTransaction_ = false;  // a statement of the open transaction failed
  std::string firstFailure_;          // what it said
  std::unordered_map<std::string, std::shared_ptr<const Translation>> translations_;
  std::unordered_map<std::string, SQLHSTMT> idle_;
  std::map<std::string, Columns> tables_;  // upper-case table -> its columns
  // Of the translations cached: what each placeholder writes. Cleared with them.
  std::unordered_map<const Translation*, std::vector<std::optional<ColumnType>>> targetTypes_;
  std::vector<std::optional<ColumnType>> untyped_;
};

// Gives a statement back to its connection when it goes out of scope.
class OdbcStatementLease {
 public:
  OdbcStatementLease(std::shared_ptr<OdbcConnection> connection, std::string sql,
                     const std::string& statement)
      : connection_(std::move(connection)),
        sql_(std::move(sql)),
        stmt_(connection_->acquire(sql_, statement)) {}
  ~OdbcStatementLease() { reset(); }
  OdbcStatementLease(const OdbcStatementLease&) = delete;
  OdbcStatementLease& operator=(const OdbcStatementLease&) = delete;

  SQLHSTMT get() const { return stmt_; }
  OdbcConnection& connection() const { return *connection_; }
  void reset() {
    if (stmt_ != SQL_NULL_HSTMT) connection_->release(sql_, stmt_);
    stmt_ = SQL_NULL_HSTMT;
  }

 private:
  std::shared_ptr<OdbcConnection> connection_;
  std::string sql_;
  SQLHSTMT stmt_;
};

}  // namespace sqldb
