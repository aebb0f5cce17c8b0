#include "support/PostgresServer.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace testsupport {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Password() { return Variable("VOLDA_TEST_PG_PASSWORD"); }

// A name of this process's own for a database or a schema.
std::string NewName() {
  static std::atomic<int> made{0};
  return "volda_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
}

std::unique_ptr<sqldb::OdbcGateway> Connect(const std::string& text,
                                            sqldb::OdbcOptions options = {}) {
  if (options.password.empty()) options.password = Password();
  return sqldb::OpenOdbcGateway(text, options);
}

}  // namespace

bool PostgresConfigured() { return !Variable("VOLDA_TEST_PG").empty(); }

std::string PostgresSkipReason() {
  return "no PostgreSQL server: VOLDA_TEST_PG is not set (eval \"$(scripts/pg-cluster.sh "
         "start)\" starts one for the tests)";
}

std::unique_ptr<sqldb::OdbcGateway> OpenPostgresAdmin() {
  return Connect(Variable("VOLDA_TEST_PG") + ";Database=postgres");
}

PostgresDatabase::PostgresDatabase() {
  name_ = NewName();
  connection_ = Variable("VOLDA_TEST_PG") + ";Database=" + name_;
  auto admin = OpenPostgresAdmin();
  admin->executeNative("DROP DATABASE IF EXISTS " + name_);
  admin->executeNative("CREATE DATABASE " + name_);
  // The volhost that a test starts reads the password where volhost's users put it.
  ::setenv("VOLHOST_ODBC_PASSWORD", Password().c_str(), 1);
}

PostgresDatabase::~PostgresDatabase() {
  try {
    // Connections that a test left open end with the database.
    OpenPostgresAdmin()->executeNative("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (...) {
    // A server that a fault test stopped: the cluster goes with its folder.
  }
}

PostgresSchema::PostgresSchema() : name_(NewName()) {
  connection_ = Variable("VOLDA_TEST_PG") + ";Database=postgres;ConnSettings={SET search_path TO " +
                name_ + "}";
  auto admin = OpenPostgresAdmin();
  admin->executeNative("DROP SCHEMA IF EXISTS " + name_ + " CASCADE");
  admin->executeNative("CREATE SCHEMA " + name_);
  ::setenv("VOLHOST_ODBC_PASSWORD", Password().c_str(), 1);
}

PostgresSchema::~PostgresSchema() {
  try {
    OpenPostgresAdmin()->executeNative("DROP SCHEMA IF EXISTS " + name_ + " CASCADE");
  } catch (...) {
    // A server that a fault test stopped: the cluster goes with its folder.
  }
}

std::unique_ptr<sqldb::OdbcGateway> PostgresSchema::Open(sqldb::OdbcOptions options) const {
  return Connect(connection_, std::move(options));
}

std::unique_ptr<sqldb::OdbcGateway> PostgresDatabase::Open(sqldb::OdbcOptions options) const {
  return Connect(connection_, std::move(options));
}

}  // namespace testsupport
