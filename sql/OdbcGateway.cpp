/*
 * Runs statements, queries, transactions and savepoints over one OdbcConnection, which translates
 * the SQL, binds the values and checks the driver's return codes. Within a PostgreSQL transaction
 * single-row inserts may wait in batch_. The methods that send something else flush it first, so
 * the server sees statements in the order of the calls, while rollback() and rollbackTo() discard
 * it. query() hands its statement lease on to the cursor it returns. When the answer to a COMMIT
 * is lost, commit() asks the server on new connections what became of the transaction before it
 * returns or raises.
 */
#include "sql/OdbcGateway.h"

#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <chrono>
#include <thread>

#include "host/Errors.h"
#include "sql/OdbcConnection.h"
#include "sql/OdbcCursor.h"

namespace sqldb {

namespace {

// ASCII case does not count: "Ledger" equals "LEDGER". The cast to unsigned char is needed because
// toupper is undefined for a negative char.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

OdbcGateway::OdbcGateway(std::shared_ptr<OdbcConnection> connection,
                         std::function<std::unique_ptr<OdbcGateway>()> connectAgain,
                         int commitRecheckMs)
    : connection_(std::move(connection)),
      connectAgain_(std::move(connectAgain)),
      commitRecheckMs_(commitRecheckMs) {}

// Sends nothing: rows still waiting in batch_ are dropped with the gateway, so a caller has to
// commit or call sendPending() first.
OdbcGateway::~OdbcGateway() = default;

host::Dialect OdbcGateway::dialect() const { return connection_->dialect(); }

void OdbcGateway::flush() { batch_.Flush(*connection_); }

// A gathered INSERT returns before the server has seen it, so an error of the server's may surface
// in a later call, whichever one flushes the batch.
void OdbcGateway::execute(const std::string& sql, const host::ParamRow& params) {
  auto translation = connection_->translate(sql);
  // On a server that answers each statement with a round trip, the rows of one INSERT that
  // nothing reads meanwhile go together.
  if (connection_->product() == OdbcProduct::Postgres && connection_->inTransaction() &&
      batch_.Gathers(*translation)) {
    batch_.Add(*connection_, translation, params, sql);
    return;
  }
  flush();
  {
    // The inner block gives the lease back before schemaChanged() runs. The values stand beside it
    // because ODBC reads bound parameters at SQLExecute, not when they are bound.
    OdbcStatementLease lease(connection_, translation->sql, sql);
    OdbcBoundValues values;
    connection_->bind(lease.get(), *translation, params, sql, values);
    // An UPDATE or DELETE that meets no row gives SQL_NO_DATA, which is no error.
    connection_->check(SQLExecute(lease.get()), lease.get(), sql);
    connection_->runToEnd(lease.get(), sql);
  }
  if (translation->changesSchema()) connection_->schemaChanged();
}

std::unique_ptr<host::Cursor> OdbcGateway::query(const std::string& sql,
                                                 const host::ParamRow& params) {
  // Rows that gathered must reach the server first, or the query would miss inserts made before it
  // in the same transaction.
  flush();
  auto translation = connection_->translate(sql);
  auto lease = std::make_unique<OdbcStatementLease>(connection_, translation->sql, sql);
  OdbcBoundValues values;
  connection_->bind(lease->get(), *translation, params, sql, values);
  connection_->check(SQLExecute(lease->get()), lease->get(), sql);
  return std::make_unique<OdbcCursor>(connection_, std::move(lease), translation, sql);
}

void OdbcGateway::begin() {
  flush();
  connection_->begin();
}
void OdbcGateway::commit() {
  // A failure before the COMMIT is sent commits nothing: the server ends the transaction.
  flush();
  // The flush stays outside the try: its failure means that no COMMIT went out, so there is no
  // outcome to ask about.
  try {
    connection_->commit();
  } catch (const host::DbError& error) {
    // An empty text means that the commit failed with its outcome known, so the error goes on as
    // it is.
    if (connection_->unansweredCommit().empty()) throw;
    learnWhatTheCommitDid(connection_->unansweredCommit(), error);
  }
}

// Asks at least once, even with a recheck time of 0, then every 500 ms until the server gives a
// final answer or the deadline passes. With 10000 ms that is about twenty questions when
// connecting is quick. `lost` supplies the SQLSTATE and the wording of the errors raised here.
void OdbcGateway::learnWhatTheCommitDid(const std::string& transaction, const host::DbError& lost) {
  const std::string what = lost.what();
  if (!connectAgain_) throw host::CommitOutcomeUnknownError("no new connection was tried; " + what);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(commitRecheckMs_);
  std::string why;
  for (;;) {
    std::string status;
    try {
      // The new gateway is a temporary, so its connection is let go after this one question. A
      // failure to connect leaves `status` empty, which leads to another try.
      status = connectAgain_()->connection_->transactionStatus(transaction);
    } catch (const host::DbError& again) {
      why = std::string("the server cannot be reached again: ") + again.what();
    }
    if (status == "COMMITTED") {
      // The commit succeeded, so the caller gets a normal return, but this gateway's own
      // connection is gone and is marked so for later calls.
      connection_->markLost(
          "its answer to the commit never came, but the server, asked on a new connection, "
          "says that the transaction was committed");
      return;
    }
    if (status == "ABORTED" || status == "NOT RECORDED")
      throw host::DbError(
          "The connection to the database was lost during the commit; the server, asked on a "
          "new connection, says that it rolled the transaction back" +
              std::string(status == "ABORTED" ? "" : " (it has no record of it since it stopped)") +
              ": nothing of it was committed (" + what + ")",
          lost.state());
    if (status == "IN PROGRESS") why = "the server is still at the commit";
    // Any other answer is final too: waiting longer would not bring the outcome back.
    if (!status.empty() && status != "IN PROGRESS") {
      why = "the server no longer knows the transaction";
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  throw host::CommitOutcomeUnknownError(why + " (asked again for " +
                                        std::to_string(commitRecheckMs_ / 1000) + " s); " + what);
}
void OdbcGateway::rollback() {
  // Emptied before the ROLLBACK is sent, so that the rows cannot go out later even if the rollback
  // itself fails.
  batch_.Discard();
  connection_->rollback();
}
bool OdbcGateway::inTransaction() const { return connection_->inTransaction(); }

// SQL Server names them with SAVE TRANSACTION and forgets them at the commit; SQLite and
// PostgreSQL take the standard's words.
void OdbcGateway::savepoint(const std::string& name) {
  // Rows gathered before the savepoint must be sent ahead of it. Otherwise rollbackTo(), which
  // discards the batch, would also lose rows that the savepoint should keep.
  flush();
  if (!connection_->inTransaction())
    throw host::DbError("A savepoint needs an open transaction", "25000");
  connection_->executeDirect(
      (connection_->product() == OdbcProduct::SqlServer ? "SAVE TRANSACTION " : "SAVEPOINT ") +
      host::SavepointName(name));
}

void OdbcGateway::rollbackTo(const std::string& name) {
  // What gathered since the savepoint is undone with it, sent or not.
  batch_.Discard();
  connection_->executeDirect((connection_->product() == OdbcProduct::SqlServer
                                  ? "ROLLBACK TRANSACTION "
                                  : "ROLLBACK TO SAVEPOINT ") +
                             host::SavepointName(name));
  connection_->rolledBackToSavepoint();
  connection_->schemaChanged();
}

void OdbcGateway::release(const std::string& name) {
  flush();
  // T-SQL has no statement to release a savepoint; it lasts until the transaction ends.
  if (connection_->product() == OdbcProduct::SqlServer) return;
  connection_->executeDirect("RELEASE SAVEPOINT " + host::SavepointName(name));
}

bool OdbcGateway::failureEndsTransaction() const {
  return connection_->inTransaction() && connection_->failureEndsTransaction();
}

const std::string& OdbcGateway::productName() const { return connection_->productName(); }
const std::string& OdbcGateway::description() const { return connection_->description(); }

void OdbcGateway::executeNative(const std::string& sql) {
  flush();
  connection_->executeDirect(sql);
  connection_->schemaChanged();
}

bool OdbcGateway::hasTable(const std::string& name) {
  flush();
  if (connection_->product() == OdbcProduct::Postgres) {
    // The catalog functions list every schema; the ledger is the one the search path finds.
    static const std::string sql = "select 1 from pg_catalog.pg_class where oid = to_regclass(?)";
    // This query bypasses translate(), so its description is made by hand: one placeholder, with
    // no column to check the value against. to_regclass gives NULL for an unknown name, which
    // matches no row.
    OdbcStatementLease lease(connection_, sql, sql);
    Translation lookup;
    lookup.parameterCount = 1;
    lookup.parameterTargets.resize(1);
    OdbcBoundValues values;
    connection_->bind(lease.get(), lookup, {name}, sql, values);
    connection_->check(SQLExecute(lease.get()), lease.get(), sql);
    const SQLRETURN rc = SQLFetch(lease.get());
    // Checked before the comparison, so that a failed fetch raises instead of counting as a table
    // found.
    connection_->check(rc, lease.get(), sql);
    return rc != SQL_NO_DATA;
  }
  static const std::string what = "SQLTables";
  OdbcStatementLease lease(connection_, "", what);
  SQLHSTMT stmt = lease.get();
  // The name is a search pattern to the driver ('_' matches any character): compare exactly.
  connection_->check(SQLTables(stmt, nullptr, 0, nullptr, 0,
                               reinterpret_cast<SQLCHAR*>(const_cast<char*>(name.c_str())), SQL_NTS,
                               reinterpret_cast<SQLCHAR*>(const_cast<char*>("TABLE")), SQL_NTS),
                     stmt, what);
  bool found = false;
  SQLRETURN rc;
  while (!found && (rc = SQLFetch(stmt)) != SQL_NO_DATA) {
    connection_->check(rc, stmt, what);
    // Column 3 of the SQLTables result is the table name. A search for "a_b" may also list "axb",
    // which SameName then turns down.
    auto table = ReadOdbcText(*connection_, stmt, 3, what);
    found = table && SameName(*table, name);
  }
  return found;
}

void* OdbcGateway::nativeHandle() const { return connection_->handle(); }

std::unique_ptr<OdbcGateway> OpenOdbcGateway(const std::string& connectionString,
                                             const OdbcOptions& options) {
  return std::make_unique<OdbcGateway>(std::make_shared<OdbcConnection>(connectionString, options),
                                       options.connectAgain, options.commitRecheckMs);
}

}  // namespace sqldb
