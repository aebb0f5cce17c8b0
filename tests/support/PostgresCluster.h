#pragma once
// A PostgreSQL cluster of one test program's own, for the tests that shut a server down: the
// other tests keep the shared one of VOLDA_TEST_PG running. It is made by scripts/pg-cluster.sh
// in a folder of its own and removed with it, and listens on its socket there only. Without
// VOLDA_TEST_PG the tests that need a server are skipped, these too.
#include <memory>
#include <string>

#include "sql/OdbcGateway.h"

namespace testsupport {

class PostgresCluster {
 public:
  // Starts it; raises host::HostError with the script's words when it cannot.
  PostgresCluster();
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // An ODBC connection string to its database `database`, without the password.
  std::string connectionString(const std::string& database) const;
  const std::string& password() const { return password_; }
  // A connection to its database `database`, with the password.
  std::unique_ptr<sqldb::OdbcGateway> Open(const std::string& database) const;

  // Shuts the server down as `pg_ctl stop -m fast` or `-m immediate` does; Up() starts it again.
  void Down(const std::string& mode);
  void Up();
  bool running() const { return running_; }

 private:
  void Script(const std::string& arguments, std::string* out = nullptr,
              const std::string& settings = {}) const;

  std::string dir_;
  std::string connection_;  // without Database=
  std::string password_;
  bool running_ = false;
};

}  // namespace testsupport
