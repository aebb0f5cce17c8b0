/*
 * Runs a private PostgreSQL server through scripts/pg-cluster.sh, one shell command per step. The
 * constructor's start prints shell assignments, from which the folder, connection string and
 * password are read; later commands hand that folder back to the script, so they reach the same
 * cluster. Script() throws on a nonzero exit, so running_ changes only after the script has
 * succeeded.
 */
#include "support/PostgresCluster.h"

#include <cstdio>
#include <cstdlib>

#include "host/Errors.h"

namespace testsupport {

namespace {

// A value as the script prints it: NAME='VALUE'; export NAME
std::string Assigned(const std::string& printed, const std::string& name) {
  // With the equals sign and quote in the search text, VOLDA_TEST_PG does not match the start of
  // VOLDA_TEST_PG_PASSWORD='...'.
  const std::string start = name + "='";
  const auto at = printed.find(start);
  if (at == std::string::npos) return "";
  const auto from = at + start.size();
  return printed.substr(from, printed.find('\'', from) - from);
}

}  // namespace

PostgresCluster::PostgresCluster() {
  std::string printed;
  // On its socket only: while it is down, another cluster could take a port of the loopback.
  Script("start", &printed, "VOLDA_PG_SOCKET_ONLY=1 ");
  dir_ = Assigned(printed, "VOLDA_PG_DIR");
  connection_ = Assigned(printed, "VOLDA_TEST_PG");
  password_ = Assigned(printed, "VOLDA_TEST_PG_PASSWORD");
  // The password may be empty; the folder and the connection string may not.
  if (dir_.empty() || connection_.empty())
    throw host::HostError("scripts/pg-cluster.sh start printed no cluster: " + printed);
  running_ = true;
}

PostgresCluster::~PostgresCluster() {
  try {
    Script("stop");
  } catch (...) {
    // Its folder stays for whoever looks at what went wrong.
  }
}

void PostgresCluster::Script(const std::string& arguments, std::string* out,
                             const std::string& settings) const {
  // During start dir_ is still empty. Error output joins the normal output so that the exception
  // below can quote it.
  std::string command = settings + "VOLDA_PG_DIR='" + dir_ + "' sh '" +
                        std::string(VOLDA_SOURCE_DIR) + "/scripts/pg-cluster.sh' " + arguments +
                        " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw host::HostError("cannot run scripts/pg-cluster.sh");
  std::string printed;
  char buffer[512];
  // Read to the end before pclose, so that the script can finish writing however much it prints.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    printed.append(buffer, n);
  const int status = ::pclose(pipe);
  if (status != 0)
    throw host::HostError("scripts/pg-cluster.sh " + arguments + " failed: " + printed);
  if (out != nullptr) *out = printed;
}

std::string PostgresCluster::connectionString(const std::string& database) const {
  return connection_ + ";Database=" + database;
}

std::unique_ptr<sqldb::OdbcGateway> PostgresCluster::Open(const std::string& database) const {
  sqldb::OdbcOptions options;
  options.password = password_;
  return sqldb::OpenOdbcGateway(connectionString(database), options);
}

void PostgresCluster::Down(const std::string& mode) {
  Script("down " + mode);
  running_ = false;
}

void PostgresCluster::Up() {
  Script("up");
  running_ = true;
}

}  // namespace testsupport
