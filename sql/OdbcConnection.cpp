#include "sql/OdbcConnection.h"

#include <dlfcn.h>
#include <sqlext.h>
#include <string.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

#include "data/Forms.h"
#include "host/Errors.h"
#include "host/LockWait.h"
#include "sql/ColumnType.h"
#include "sql/DeclaredForms.h"
#include "sql/OdbcConnectionString.h"
#include "sql/OdbcCursor.h"
#include "sql/OdbcDialect.h"
#include "sql/SqliteErrors.h"
#include "sql/TsqlTokenizer.h"
#include "sql/WriteRules.h"

namespace sqldb {

namespace {

// As on the embedded backend: this many distinct texts is far beyond what a session runs.
constexpr std::size_t kMaxIdleStatements = 256;
// Texts up to this many bytes are bound as varchar(8000), so that SQL Server keeps one plan
// for a statement whatever the lengths of its values.
constexpr SQLULEN kVarcharBytes = 8000;

SQLCHAR* Text(const std::string& sql) {
  return reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str()));
}

// Where the exact-sum extension for SQLite sits: beside the host framework library.
std::string ExactSumExtensionPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ExactSumExtensionPath), &info) == 0 || !info.dli_fname)
    return "libvolsum.so";
  return (std::filesystem::path(info.dli_fname).parent_path() / "libvolsum.so").string();
}

// Fails on a SQLite connection without the exact sums.
constexpr const char* kExactSumProbe = "select vsum(1), vsum_diff(1, 0)";

// Overwrites a text that held a password before its memory is given back.
void Scrub(std::string& text) {
  if (!text.empty()) explicit_bzero(text.data(), text.size());
  text.clear();
}

}  // namespace

// What the forms need of a PostgreSQL ledger. Its collations are deterministic: texts that
// compare equal are equal byte for byte.
class OdbcConnection::PostgresFacts : public LedgerFacts {
 public:
  explicit PostgresFacts(OdbcConnection& connection) : connection_(connection) {}
  bool hasIndex(const data::FormIndex& index) override {
    static const std::string sql =
        "select 1, 1 from pg_catalog.pg_index where indexrelid = to_regclass(?) and indrelid = "
        "to_regclass(?)";
    return !connection_.readColumns(sql, {std::string(index.name), std::string(index.table)})
                .empty();
  }
  bool comparesBytewise(const std::string&, const std::string&) override { return true; }
  bool textsAreUtf8() override {
    static const std::string sql = "select 1, 1 where current_setting('server_encoding') = 'UTF8'";
    return !connection_.readColumns(sql, {}).empty();
  }

 private:
  OdbcConnection& connection_;
};

OdbcConnection::OdbcConnection(const std::string& connectionString, const OdbcOptions& options)
    : description_(MaskPasswords(NormalizeConnectionString(connectionString))),
      driverTransactions_(options.driverTransactions),
      lockTimeoutMs_(std::max(options.lockTimeoutMs, 0)) {
  const auto reconnect = [&](const std::string& text) {
    SQLDisconnect(dbc_);
    connected_ = false;
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    dbc_ = SQL_NULL_HDBC;
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
    env_ = SQL_NULL_HENV;
    connect(text, options);
    readProduct();
  };
  try {
    // psqlODBC is told what the backend needs of it before it connects, when the text names it.
    const std::string text =
        NamesPostgresDriver(connectionString)
            ? WithPostgresDriverDefaults(connectionString, options.fetchInParts)
            : connectionString;
    connect(text, options);
    readProduct();
    // A data source that turned out to be PostgreSQL's.
    const std::string postgres =
        WithPostgresDriverDefaults(NormalizeConnectionString(text), options.fetchInParts);
    if (product_ == OdbcProduct::Postgres && text == connectionString &&
        postgres != NormalizeConnectionString(text))
      reconnect(postgres);
    // The driver's own SQLite connection lacks the exact sums unless it loads them: volhost
    // names its own extension when the connection string names none.
    if (product_ == OdbcProduct::Sqlite && !HasAttribute(connectionString, "LoadExt") &&
        !hasExactSums())
      reconnect(WithAttribute(connectionString, "LoadExt", ExactSumExtensionPath()));
    prepareSession(options);
  } catch (...) {
    freeStatements();
    if (connected_) SQLDisconnect(dbc_);
    if (dbc_ != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
    throw;
  }
}

OdbcConnection::~OdbcConnection() {
  try {
    if (inTransaction_ && !lost_) rollback();
  } catch (...) {
    // The server drops the transaction with the connection.
  }
  freeStatements();
  if (connected_) SQLDisconnect(dbc_);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

void OdbcConnection::connect(const std::string& connectionString, const OdbcOptions& options) {
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)))
    throw host::DbError("Cannot start the ODBC driver manager", "HY001");
  SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
    auto diagnostics = ReadOdbcDiagnostics(SQL_HANDLE_ENV, env_);
    RaiseOdbcError(diagnostics, OdbcProduct::Other, "(allocating a connection)");
  }
  SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(
                        static_cast<std::intptr_t>(std::max(options.loginTimeoutSeconds, 0))),
                    SQL_IS_UINTEGER);
  if (options.readOnly)
    SQLSetConnectAttr(dbc_, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY),
                      SQL_IS_UINTEGER);
  // The password joins the text only here; both copies are wiped after the call.
  std::string full = NormalizeConnectionString(connectionString);
  if (!options.password.empty()) {
    std::string with = WithPassword(full, options.password);
    Scrub(full);
    full = std::move(with);
  }
  SQLRETURN rc = SQLDriverConnect(dbc_, nullptr, Text(full), SQL_NTS, nullptr, 0, nullptr,
                                  SQL_DRIVER_NOPROMPT);
  Scrub(full);
  if (!SQL_SUCCEEDED(rc)) {
    auto diagnostics = ReadOdbcDiagnostics(SQL_HANDLE_DBC, dbc_);
    RaiseOdbcError(diagnostics, OdbcProduct::Other, "(connecting to " + description_ + ")",
                   options.password);
  }
  connected_ = true;
}

void OdbcConnection::readProduct() {
  char name[256] = {0};
  SQLSMALLINT length = 0;
  SQLRETURN rc = SQLGetInfo(dbc_, SQL_DBMS_NAME, name, sizeof name, &length);
  check(rc, SQL_NULL_HSTMT, "SQLGetInfo(SQL_DBMS_NAME)");
  productName_ = name;
  product_ = ProductOfDbmsName(productName_);
  // Some drivers forget their prepared statements when a transaction ends.
  SQLUSMALLINT commitBehaviour = SQL_CB_PRESERVE, rollbackBehaviour = SQL_CB_PRESERVE;
  SQLGetInfo(dbc_, SQL_CURSOR_COMMIT_BEHAVIOR, &commitBehaviour, sizeof commitBehaviour, nullptr);
  SQLGetInfo(dbc_, SQL_CURSOR_ROLLBACK_BEHAVIOR, &rollbackBehaviour, sizeof rollbackBehaviour,
             nullptr);
  endingDropsStatements_ = commitBehaviour == SQL_CB_DELETE || rollbackBehaviour == SQL_CB_DELETE;
}

void OdbcConnection::prepareSession(const OdbcOptions& options) {
  if (product_ == OdbcProduct::SqlServer) {
    // Row counts are not results; a lock wait ends like SQLite's busy timeout.
    executeDirect("SET NOCOUNT ON");
    executeDirect("SET LOCK_TIMEOUT " + std::to_string(std::max(options.lockTimeoutMs, 0)));
    return;
  }
  if (product_ == OdbcProduct::Postgres) {
    // A lock wait ends like SQLite's busy timeout.
    executeDirect("SET lock_timeout = " + std::to_string(std::max(options.lockTimeoutMs, 0)));
    return;
  }
  if (product_ == OdbcProduct::Sqlite) {
    // The compatibility layer sums NUMERIC columns with vsum, which the driver's own SQLite
    // connection has only when it loaded the extension.
    try {
      executeDirect(kExactSumProbe);
    } catch (const host::DbError& error) {
      throw host::DbError(
          "The SQLite database reached through ODBC has no exact sums: its LoadExt= must name " +
              ExactSumExtensionPath() + " (connecting to " + description_ + ": " + error.what() +
              ")",
          "42000");
    }
  }
}

bool OdbcConnection::hasExactSums() {
  try {
    executeDirect(kExactSumProbe);
    return true;
  } catch (const host::DbError&) {
    return false;
  }
}

void OdbcConnection::requireLive() const {
  if (lost_)
    throw host::DbError("The connection to the database was lost earlier in this session" +
                            (lostWhy_.empty() ? "" : ": " + lostWhy_) + " (" + description_ + ")",
                        "08003");
}

std::shared_ptr<const Translation> OdbcConnection::translate(const std::string& tsql) {
  auto found = translations_.find(tsql);
  if (found != translations_.end()) return found->second;
  Translation translation;
  if (translates()) {
    SchemaLookup lookup = [this](const std::string& table, const std::string& column) {
      return declaredType(table, column);
    };
    PostgresFacts facts(*this);
    const data::StatementForm* form =
        product_ == OdbcProduct::Postgres
            ? ChooseDeclaredForm(data::DeclaredForms(), data::Backend::Postgres, tsql, facts)
            : nullptr;
    if (form) {
      // The form is PostgreSQL's own text: it runs as written, its values bound by name.
      translation = TranslateTsql(form->text, lookup, SqlTarget::SqlServer);
      translation.parameterSources = FormPlaceholderPlaces(*form);
    } else {
      translation = TranslateTsql(
          tsql, lookup,
          product_ == OdbcProduct::Postgres ? SqlTarget::Postgres : SqlTarget::Sqlite);
    }
  } else {
    translation = TranslateTsql(tsql, {}, SqlTarget::SqlServer);
    if (auto sound = SqlServerDropIfExists(tsql)) {
      translation.sql = *sound;
      translation.kind = StatementKind::Drop;
    }
  }
  auto shared = std::make_shared<const Translation>(std::move(translation));
  if (translations_.size() >= kMaxIdleStatements) {
    translations_.clear();
    targetTypes_.clear();
  }
  translations_.emplace(tsql, shared);
  return shared;
}

const OdbcConnection::Columns& OdbcConnection::columnsOf(const std::string& table) {
  const std::string key = Upper(table);
  auto found = tables_.find(key);
  if (found != tables_.end()) return found->second;
  Columns columns;
  const bool temporary = !table.empty() && table[0] == '#';
  if (product_ == OdbcProduct::Postgres) {
    // A name as the statements write it, folded by the server; the working table keeps its
    // '#' among the connection's temporary tables.
    static const std::string sql =
        "select a.attname, format_type(a.atttypid, a.atttypmod) from pg_catalog.pg_attribute a"
        " where a.attrelid = to_regclass(?) and a.attnum > 0 and not a.attisdropped";
    const std::string name = temporary ? "pg_temp.\"" + table + "\"" : table;
    for (auto& [column, type] : readColumns(sql, {name}))
      columns[column] = PostgresDeclaredType(type);
  } else {
    static const std::string sql = "select name, type from pragma_table_info(?, ?)";
    for (const char* schema : {"main", "temp"}) {
      if (temporary && std::string(schema) == "main") continue;
      columns = readColumns(sql, {table, std::string(schema)});
      if (!columns.empty()) break;
    }
  }
  return tables_.emplace(key, std::move(columns)).first->second;
}

OdbcConnection::Columns OdbcConnection::readColumns(const std::string& sql,
                                                    const std::vector<host::ParamValue>& values) {
  Columns columns;
  Translation lookup;
  lookup.parameterCount = values.size();
  lookup.parameterTargets.resize(values.size());
  SQLHSTMT stmt = acquire(sql, sql);
  try {
    OdbcBoundValues bound;
    bind(stmt, lookup, values, sql, bound);
    check(SQLExecute(stmt), stmt, sql);
    SQLRETURN rc;
    while ((rc = SQLFetch(stmt)) != SQL_NO_DATA) {
      check(rc, stmt, sql);
      auto name = ReadOdbcText(*this, stmt, 1, sql);
      auto type = ReadOdbcText(*this, stmt, 2, sql);
      columns[Upper(name.value_or(""))] = type.value_or("");
    }
  } catch (...) {
    release(sql, stmt);
    throw;
  }
  release(sql, stmt);
  return columns;
}

std::optional<std::string> OdbcConnection::declaredType(const std::string& table,
                                                        const std::string& column) {
  if (!translates()) return std::nullopt;
  const Columns& columns = columnsOf(table);
  auto found = columns.find(Upper(column));
  if (found == columns.end()) return std::nullopt;
  return found->second;
}

const std::vector<std::optional<ColumnType>>& OdbcConnection::targetTypes(
    const Translation& translation) {
  const auto& targets = translation.parameterTargets;
  // A statement that writes no column by a placeholder (a look-up of the catalog, a select)
  // needs nothing: only the translations of the cache, which write columns, are kept here.
  if (!translates() ||
      std::all_of(targets.begin(), targets.end(), [](const ColumnRef& t) { return t.empty(); })) {
    untyped_.assign(targets.size(), std::nullopt);
    return untyped_;
  }
  auto found = targetTypes_.find(&translation);
  if (found != targetTypes_.end()) return found->second;
  std::vector<std::optional<ColumnType>> types;
  for (const ColumnRef& target : targets) {
    std::optional<std::string> declared;
    if (!target.empty()) declared = declaredType(target.table, target.column);
    types.push_back(declared ? std::optional(ParseColumnType(*declared)) : std::nullopt);
  }
  return targetTypes_.emplace(&translation, std::move(types)).first->second;
}

void OdbcConnection::schemaChanged() {
  tables_.clear();
  translations_.clear();
  targetTypes_.clear();
  // A statement prepared against a table that was dropped and made again is prepared anew.
  freeStatements();
}

void OdbcConnection::freeStatements() {
  for (auto& [sql, stmt] : idle_) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  idle_.clear();
}

SQLHSTMT OdbcConnection::acquire(const std::string& sql, const std::string& statement) {
  requireLive();
  auto found = idle_.find(sql);
  if (found != idle_.end()) {
    SQLHSTMT stmt = found->second;
    idle_.erase(found);
    return stmt;
  }
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt), SQL_NULL_HSTMT, statement);
  if (sql.empty()) return stmt;
  SQLRETURN rc = SQLPrepare(stmt, Text(sql), SQL_NTS);
  if (!SQL_SUCCEEDED(rc)) {
    try {
      check(rc, stmt, statement);
    } catch (...) {
      SQLFreeHandle(SQL_HANDLE_STMT, stmt);
      throw;
    }
  }
  return stmt;
}

void OdbcConnection::release(const std::string& sql, SQLHSTMT stmt) {
  SQLFreeStmt(stmt, SQL_CLOSE);
  SQLFreeStmt(stmt, SQL_RESET_PARAMS);
  if (sql.empty() || lost_ || idle_.size() >= kMaxIdleStatements || idle_.count(sql)) {
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return;
  }
  idle_.emplace(sql, stmt);
}

host::ParamRow OdbcConnection::sentValues(const Translation& translation,
                                          const host::ParamRow& params,
                                          const std::string& statement) {
  const auto& sources = translation.parameterSources;
  const std::size_t expected = sources.empty()
                                   ? translation.parameterCount
                                   : 1 + *std::max_element(sources.begin(), sources.end());
  if (params.size() != expected)
    throw host::DbError("The statement has " + std::to_string(expected) + " placeholders but " +
                            std::to_string(params.size()) +
                            " values were given: " + StatementExcerpt(statement),
                        "07002");
  const std::size_t count = translation.parameterCount;
  const auto& types = targetTypes(translation);
  host::ParamRow sent;
  sent.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const host::ParamValue& given = params[sources.empty() ? k : sources[k]];
    if (types[k] && !FitsAsItIs(given, *types[k])) {
      const ColumnRef& target = translation.parameterTargets[k];
      sent.push_back(ConformToColumn(given, *types[k], target.table + "." + target.column));
    } else {
      sent.push_back(given);
    }
  }
  return sent;
}

void OdbcConnection::bind(SQLHSTMT stmt, const Translation& translation,
                          const host::ParamRow& params, const std::string& statement,
                          OdbcBoundValues& values) {
  const host::ParamRow sent = sentValues(translation, params, statement);
  bindSent(stmt, sent, statement, values);
}

void OdbcConnection::bindSent(SQLHSTMT stmt, const host::ParamRow& sent,
                              const std::string& statement, OdbcBoundValues& values) {
  const std::size_t count = sent.size();
  values.texts.assign(count, {});
  values.integers.assign(count, 0);
  values.reals.assign(count, 0);
  values.lengths.assign(count, 0);
  for (std::size_t k = 0; k < count; ++k) {
    const host::ParamValue& value = sent[k];
    const auto number = static_cast<SQLUSMALLINT>(k + 1);
    SQLRETURN rc;
    if (auto text = std::get_if<std::string>(&value)) {
      values.texts[k] = *text;
      // An empty text has length 0, which is not NULL (SQL_NULL_DATA).
      values.lengths[k] = static_cast<SQLLEN>(text->size());
      const bool longText = text->size() > kVarcharBytes;
      rc = SQLBindParameter(
          stmt, number, SQL_PARAM_INPUT, SQL_C_CHAR, longText ? SQL_LONGVARCHAR : SQL_VARCHAR,
          longText ? text->size() : kVarcharBytes, 0, const_cast<char*>(values.texts[k].data()),
          values.lengths[k], &values.lengths[k]);
    } else if (auto integer = std::get_if<int>(&value)) {
      values.integers[k] = *integer;
      rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0,
                            &values.integers[k], 0, &values.lengths[k]);
    } else if (auto exact = std::get_if<host::Decimal>(&value)) {
      // Exact to the server: its decimal text, which the server reads as a NUMERIC.
      values.texts[k] = exact->ToString();
      values.lengths[k] = static_cast<SQLLEN>(values.texts[k].size());
      rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, 19,
                            host::Decimal::kScale, const_cast<char*>(values.texts[k].data()),
                            values.lengths[k], &values.lengths[k]);
    } else {
      values.reals[k] = std::get<double>(value);
      rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                            &values.reals[k], 0, &values.lengths[k]);
    }
    check(rc, stmt, statement);
  }
}

void OdbcConnection::check(SQLRETURN rc, SQLHSTMT stmt, const std::string& statement) {
  if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return;
  std::vector<OdbcDiagnostic> diagnostics;
  if (rc == SQL_INVALID_HANDLE)
    // The driver manager no longer knows the handle: the connection under it was closed.
    diagnostics.push_back({"08003", 0, "The driver's handle is no longer valid"});
  else
    diagnostics = stmt != SQL_NULL_HSTMT ? ReadOdbcDiagnostics(SQL_HANDLE_STMT, stmt)
                                         : ReadOdbcDiagnostics(SQL_HANDLE_DBC, dbc_);
  // psqlODBC may tell a connection that the server ended as any error: the driver knows.
  if (product_ == OdbcProduct::Postgres && !IsConnectionLost(diagnostics)) {
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (SQL_SUCCEEDED(SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
        dead == SQL_CD_TRUE)
      diagnostics.insert(diagnostics.begin(), {"08S01", 0, "The server ended the connection"});
  }
  if (IsConnectionLost(diagnostics)) lost_ = true;
  // PostgreSQL refuses every statement after a failure until the transaction ends: what
  // matters is the failure that ended it.
  if (failureEndsTransaction() && failedInTransaction_ && !firstFailure_.empty() &&
      !diagnostics.empty() && diagnostics.front().state == "25P02")
    throw host::DbError(
        "An earlier statement of this transaction failed, which ended it on the "
        "server: " +
            firstFailure_,
        "25P02");
  try {
    RaiseOdbcError(diagnostics, product_, "in statement: " + StatementExcerpt(statement));
  } catch (const host::DbError& error) {
    if (inTransaction_ && !failedInTransaction_) firstFailure_ = error.what();
    if (inTransaction_) failedInTransaction_ = true;
    throw;
  }
}

void OdbcConnection::runToEnd(SQLHSTMT stmt, const std::string& statement) {
  // A batch may report its error in a later result.
  for (;;) {
    SQLRETURN rc = SQLMoreResults(stmt);
    if (rc == SQL_NO_DATA) return;
    check(rc, stmt, statement);
  }
}

void OdbcConnection::executeDirect(const std::string& sql) {
  requireLive();
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt), SQL_NULL_HSTMT, sql);
  try {
    check(SQLExecDirect(stmt, Text(sql), SQL_NTS), stmt, sql);
    runToEnd(stmt, sql);
  } catch (...) {
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    throw;
  }
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

void OdbcConnection::setAutocommit(bool on) {
  SQLRETURN rc = SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                                   reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(
                                       on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                                   SQL_IS_UINTEGER);
  check(rc, SQL_NULL_HSTMT, on ? "SQL_AUTOCOMMIT_ON" : "SQL_AUTOCOMMIT_OFF");
}

void OdbcConnection::begin() {
  requireLive();
  if (inTransaction_)
    throw host::DbError("A transaction is already open on this connection", "25000");
  if (product_ == OdbcProduct::Sqlite && !driverTransactions_)
    // The driver's manual-commit mode begins deferred: two workstations could both read a
    // voucher number and only then fight for the write lock.
    executeDirect("BEGIN IMMEDIATE");
  else
    setAutocommit(false);
  inTransaction_ = true;
  failedInTransaction_ = false;
  firstFailure_.clear();
  if (product_ == OdbcProduct::Postgres) {
    try {
      takeWriterLock();
    } catch (...) {
      rollback();
      throw;
    }
  }
}

void OdbcConnection::takeWriterLock() {
  // The ledger's one writer at a time, as SQLite's write lock: posting reads balances and
  // writes what it added up, --once looks for a carry-forward before it makes one. The lock is
  // the transaction's: the server lets go of it at the commit or the rollback, or when the
  // connection ends. It is tried, not waited for, so that the wait is seen as it lasts.
  static const std::string sql =
      "select case when pg_try_advisory_xact_lock(hashtext('volhost ledger ' || "
      "current_schema())) then 'held' else 'taken' end, 1";
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (readColumns(sql, {}).count("HELD") == 1) return;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    if (waited >= lockTimeoutMs_)
      throw host::BusyError("another workstation writes to the ledger; waited " +
                            std::to_string(waited) + " ms (" + description_ + ")");
    host::ReportLockWait(static_cast<int>(waited));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

void OdbcConnection::commit() {
  if (!inTransaction_) throw host::DbError("No transaction is open to commit", "25000");
  if (failedInTransaction_ && failureEndsTransaction())
    // The server would answer COMMIT by rolling back, and say nothing of it.
    throw host::DbError(
        "A statement of this transaction failed, which ended it on the server: "
        "nothing of it can be committed (" +
            firstFailure_ + ")",
        "25P02");
  if (product_ == OdbcProduct::Sqlite && !driverTransactions_) {
    // A commit that fails (busy) leaves the transaction open, to be rolled back.
    executeDirect("COMMIT");
  } else {
    // A COMMIT whose answer the connection loses may have been done or not: the server's id of
    // the transaction lets a new connection ask. One that wrote nothing has none (nothing to
    // lose), nor does it need one.
    std::string id;
    if (product_ == OdbcProduct::Postgres) {
      static const std::string sql =
          "select coalesce(cast(pg_current_xact_id_if_assigned() as text), ''), 1";
      const Columns ids = readColumns(sql, {});
      if (!ids.empty()) id = ids.begin()->first;
    }
    try {
      check(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT), SQL_NULL_HSTMT, "COMMIT");
    } catch (const host::DbError&) {
      if (lost_) {
        inTransaction_ = false;
        unansweredCommit_ = id;
      }
      throw;
    }
    if (endingDropsStatements_) freeStatements();
    setAutocommit(true);
  }
  inTransaction_ = false;
}

std::string OdbcConnection::transactionStatus(const std::string& id) {
  static const std::string sql =
      "select coalesce(pg_xact_status(cast(cast(? as text) as xid8)), 'unknown'), 1";
  try {
    const Columns status = readColumns(sql, {id});
    return status.empty() ? "UNKNOWN" : status.begin()->first;
  } catch (const host::DbError& error) {
    // "transaction ID … is in the future": the id that this server gave out is beyond what it
    // knows since it came back, so no record of the transaction, its commit least of all,
    // reached its log before it stopped.
    if (error.state() == "22023") return "NOT RECORDED";
    throw;
  }
}

void OdbcConnection::rollback() {
  // Nothing to undo when no transaction is open.
  if (!inTransaction_) return;
  inTransaction_ = false;
  requireLive();
  if (product_ == OdbcProduct::Sqlite && !driverTransactions_) {
    try {
      executeDirect("ROLLBACK");
    } catch (const host::DbError& error) {
      // SQLite may have ended the transaction itself on the error that led here.
      if (std::string(error.what()).find("no transaction is active") == std::string::npos) throw;
    }
  } else {
    if (endingDropsStatements_) freeStatements();
    check(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK), SQL_NULL_HSTMT, "ROLLBACK");
    setAutocommit(true);
  }
}

}  // namespace sqldb
