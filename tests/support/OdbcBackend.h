#pragma once
// The ledger tests' way to the database: the embedded SQLite backend; the same SQLite file
// reached through unixODBC and the SQLite ODBC driver when VOLDA_TEST_BACKEND=odbc; or, when
// VOLDA_TEST_BACKEND=postgres, a copy of the ledger file on the tests' PostgreSQL server
// (support/PostgresServer.h), made when the ledger is first opened, which takes the file's
// place for the rest of the test. The end-to-end programs run once each way.
#include <memory>
#include <string>
#include <vector>

#include "host/Gateway.h"

namespace testsupport {

// Whether this run goes through ODBC (to SQLite or to PostgreSQL).
bool UseOdbcBackend();
// Whether this run's ledgers are on the PostgreSQL server.
bool UsePostgresBackend();

// Drops the server's copy of the ledger at `path`, when it has one.
void ForgetServerLedger(const std::string& path);

// Debian's SQLite ODBC driver; VOLDA_ODBC_DRIVER names another.
std::string SqliteOdbcDriver();

// The exact-sum extension of this build, which the driver loads.
std::string ExactSumExtension();

// The connection string that reaches the SQLite ledger at `path` through the driver, with the
// exact sums and the embedded backend's lock wait and durability. `extra` is appended.
std::string OdbcConnectionStringFor(const std::string& path, const std::string& extra = "");

// A session's connection to the ledger at `path`, by this run's backend.
std::unique_ptr<host::Gateway> OpenLedgerGateway(const std::string& path);

// The volhost arguments that name the ledger at `path`: "--db PATH", or "--odbc TEXT".
std::vector<std::string> VolhostLedgerArgs(const std::string& path);

}  // namespace testsupport
