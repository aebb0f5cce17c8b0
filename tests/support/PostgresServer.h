#pragma once
// The PostgreSQL server of the tests. VOLDA_TEST_PG holds an ODBC connection string to it,
// without Database= and without a password, as a role that may create databases;
// VOLDA_TEST_PG_PASSWORD holds the password (scripts/pg-cluster.sh starts a server and prints
// both). Without VOLDA_TEST_PG the tests that need a server are skipped and say why.
#include <memory>
#include <string>

#include "sql/OdbcGateway.h"

namespace testsupport {

// Whether a server is configured.
bool PostgresConfigured();

// Why the tests that need a server are skipped.
std::string PostgresSkipReason();

// A database of one test's own on the server, made empty and dropped again at the end. Its
// volhost children find the password in VOLHOST_ODBC_PASSWORD, which this sets.
class PostgresDatabase {
 public:
  PostgresDatabase();
  ~PostgresDatabase();
  PostgresDatabase(const PostgresDatabase&) = delete;
  PostgresDatabase& operator=(const PostgresDatabase&) = delete;

  const std::string& name() const { return name_; }
  // The connection string to it, without the password.
  const std::string& connectionString() const { return connection_; }
  // A connection to it, with the password.
  std::unique_ptr<sqldb::OdbcGateway> Open(sqldb::OdbcOptions options = {}) const;

 private:
  std::string name_;
  std::string connection_;
};

// A ledger of the tests on the server, in a schema of its own of the database "postgres" (much
// quicker to make than a database), dropped again at the end. Its connection string finds the
// ledger's tables there by the search path.
class PostgresSchema {
 public:
  PostgresSchema();
  ~PostgresSchema();
  PostgresSchema(const PostgresSchema&) = delete;
  PostgresSchema& operator=(const PostgresSchema&) = delete;

  const std::string& connectionString() const { return connection_; }
  std::unique_ptr<sqldb::OdbcGateway> Open(sqldb::OdbcOptions options = {}) const;

 private:
  std::string name_;
  std::string connection_;
};

// A connection to the server's database "postgres", for what a test does to the server itself.
std::unique_ptr<sqldb::OdbcGateway> OpenPostgresAdmin();

}  // namespace testsupport

// Skips the test when no server is configured.
#define VOLDA_REQUIRE_POSTGRES()                                                               \
  do {                                                                                         \
    if (!testsupport::PostgresConfigured()) GTEST_SKIP() << testsupport::PostgresSkipReason(); \
  } while (false)
