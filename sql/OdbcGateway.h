#pragma once
// The ODBC backend of the database gateway (unixODBC). The product on the other side is read
// from the driver: SQL Server gets the plug-in's T-SQL unchanged, with its placeholders bound
// by position; any other product gets it through the compatibility layer of the SQLite
// backend, with the same write checks and result types.
#include <functional>
#include <memory>
#include <string>

#include "host/Errors.h"
#include "host/Export.h"
#include "host/Gateway.h"
#include "sql/OdbcInsertBatch.h"

namespace sqldb {

struct OdbcOptions {
  // A password given apart from the connection string: it joins the string as PWD only for
  // the connect call and is never kept, shown or put into a message. Empty: none.
  std::string password;
  // SQL Server: how long a statement waits for another connection's lock (SET LOCK_TIMEOUT)
  // before it fails with host::BusyError. The SQLite driver takes its wait from the
  // connection string ("Timeout=15000").
  int lockTimeoutMs = 15000;
  int loginTimeoutSeconds = 15;
  // Transactions through the driver's manual-commit mode (SQLEndTran) even on SQLite, whose
  // driver opens them deferred; by default SQLite gets BEGIN IMMEDIATE so that begin() takes
  // the write lock at once, as on the embedded backend.
  bool driverTransactions = false;
  // The session only reads: the driver is told so (SQL_ATTR_ACCESS_MODE), which lets it open the
  // database read-only where it can.
  bool readOnly = false;
  // Results are fetched from the server a part at a time rather than whole at once, for a
  // reader of very many rows (psqlODBC: UseDeclareFetch), at a round trip a part.
  bool fetchInParts = false;
  // How to reach the same database again on a new connection, for asking the server what
  // became of a commit whose answer the lost connection never brought. It is asked again every
  // half second for `commitRecheckMs`, while the server cannot be reached or is still at the
  // commit. Without it such a commit is of unknown outcome (host::CommitOutcomeUnknownError).
  std::function<std::unique_ptr<class OdbcGateway>()> connectAgain;
  int commitRecheckMs = 10000;
};

class OdbcConnection;

class VOLHOST_API OdbcGateway final : public host::Gateway {
 public:
  explicit OdbcGateway(std::shared_ptr<OdbcConnection> connection,
                       std::function<std::unique_ptr<OdbcGateway>()> connectAgain = {},
                       int commitRecheckMs = 0);
  ~OdbcGateway() override;

  host::Dialect dialect() const override;
  void execute(const std::string& sql, const host::ParamRow& params = {}) override;
  std::unique_ptr<host::Cursor> query(const std::string& sql,
                                      const host::ParamRow& params = {}) override;
  void begin() override;
  void commit() override;
  void rollback() override;
  bool inTransaction() const override;
  void savepoint(const std::string& name) override;
  void rollbackTo(const std::string& name) override;
  void release(const std::string& name) override;
  bool failureEndsTransaction() const override;
  void sendPending() override { flush(); }

  // The product as the driver names it (SQL_DBMS_NAME): "Microsoft SQL Server", "SQLite",
  // "PostgreSQL".
  const std::string& productName() const;
  // The connection string with its password masked, for messages.
  const std::string& description() const;
  // Runs a text in the product's own SQL, untranslated and without values (a schema script).
  void executeNative(const std::string& sql);
  // Whether the product has a table of that name in the current database.
  bool hasTable(const std::string& name);
  // The driver's connection handle (an SQLHDBC), for diagnostics and tests.
  void* nativeHandle() const;

 private:
  // Sends the rows of an INSERT that gathered (OdbcInsertBatch.h) before anything else goes.
  void flush();
  // Learns on a new connection whether the transaction whose COMMIT went unanswered was
  // committed: returns when it was, raises when it was not or when that cannot be learnt.
  void learnWhatTheCommitDid(const std::string& transaction, const host::DbError& lost);

  std::shared_ptr<OdbcConnection> connection_;
  std::function<std::unique_ptr<OdbcGateway>()> connectAgain_;
  int commitRecheckMs_ = 0;
  OdbcInsertBatch batch_;
};

// Connects with `connectionString` ("DRIVER=...;SERVER=...", or a bare data source name).
// Raises host::DbError with the driver's SQLSTATE and message, and with the connection string
// masked, when the connection is refused.
VOLHOST_API std::unique_ptr<OdbcGateway> OpenOdbcGateway(const std::string& connectionString,
                                                         const OdbcOptions& options = {});

}  // namespace sqldb
