#include "support/OdbcBackend.h"

#include <cstdlib>

#include "sql/OdbcGateway.h"
#include "sql/SqliteGateway.h"

namespace testsupport {

bool UseOdbcBackend() {
  const char* backend = std::getenv("VOLDA_TEST_BACKEND");
  return backend != nullptr && std::string(backend) == "odbc";
}

std::string SqliteOdbcDriver() {
  const char* driver = std::getenv("VOLDA_ODBC_DRIVER");
  if (driver != nullptr && *driver) return driver;
  return "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
}

std::string ExactSumExtension() { return std::string(VOLHOST_TEST_BIN_DIR) + "/libvolsum.so"; }

std::string OdbcConnectionStringFor(const std::string& path, const std::string& extra) {
  // NoCreat: a missing ledger is an error, as on the embedded backend.
  std::string text = "DRIVER=" + SqliteOdbcDriver() + ";Database=" + path +
                     ";LoadExt=" + ExactSumExtension() + ";Timeout=15000;SyncPragma=FULL;NoCreat=1";
  if (!extra.empty()) text += ";" + extra;
  return text;
}

std::unique_ptr<host::Gateway> OpenLedgerGateway(const std::string& path) {
  if (UseOdbcBackend()) return sqldb::OpenOdbcGateway(OdbcConnectionStringFor(path));
  return sqldb::OpenSqliteGateway(path);
}

std::vector<std::string> VolhostLedgerArgs(const std::string& path) {
  if (UseOdbcBackend()) return {"--odbc", OdbcConnectionStringFor(path)};
  return {"--db", path};
}

}  // namespace testsupport
