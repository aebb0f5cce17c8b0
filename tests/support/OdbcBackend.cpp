#include "support/OdbcBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "host/Errors.h"
#include "host/Transaction.h"
#include "ledger/LedgerCopy.h"
#include "sql/OdbcGateway.h"
#include "sql/OdbcLedger.h"
#include "sql/SqliteGateway.h"
#include "support/PostgresServer.h"

namespace testsupport {

namespace {

std::string BackendName() {
  const char* backend = std::getenv("VOLDA_TEST_BACKEND");
  return backend ? backend : "";
}

// The server's copies of this process's ledger files, by the file's path. Those left at the end
// are dropped when the tests are done (below), before the drivers are unloaded.
std::map<std::string, std::unique_ptr<PostgresSchema>>& ServerLedgers() {
  static auto* ledgers = new std::map<std::string, std::unique_ptr<PostgresSchema>>;
  return *ledgers;
}

// The server's copy of the ledger file at `path`, made from it the first time.
const PostgresSchema& ServerLedger(const std::string& path) {
  auto& ledgers = ServerLedgers();
  auto found = ledgers.find(path);
  if (found != ledgers.end()) return *found->second;
  if (!PostgresConfigured()) throw host::HostError(PostgresSkipReason());
  auto schema = std::make_unique<PostgresSchema>();
  {
    auto file = sqldb::OpenSqliteGateway(path);
    auto server = schema->Open();
    host::Transaction transaction(*server);
    sqldb::CreateOdbcLedger(*server, false);
    ledger::CopyLedgerTables(*file, *server);
    transaction.Commit();
  }
  return *ledgers.emplace(path, std::move(schema)).first->second;
}

// A run on the server without one skips every test, and says why; the ledgers copied to the
// server go when the tests are done.
class ServerRequired : public ::testing::Environment {
 public:
  void SetUp() override {
    if (UsePostgresBackend() && !PostgresConfigured()) GTEST_SKIP() << PostgresSkipReason();
  }
  void TearDown() override { ServerLedgers().clear(); }
};

[[maybe_unused]] const auto* const kServerRequired =
    ::testing::AddGlobalTestEnvironment(new ServerRequired);

}  // namespace

bool UseOdbcBackend() { return BackendName() == "odbc" || UsePostgresBackend(); }

bool UsePostgresBackend() { return BackendName() == "postgres"; }

void ForgetServerLedger(const std::string& path) { ServerLedgers().erase(path); }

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
  if (UsePostgresBackend()) return ServerLedger(path).Open();
  if (UseOdbcBackend()) return sqldb::OpenOdbcGateway(OdbcConnectionStringFor(path));
  return sqldb::OpenSqliteGateway(path);
}

std::vector<std::string> VolhostLedgerArgs(const std::string& path) {
  if (UsePostgresBackend()) return {"--odbc", ServerLedger(path).connectionString()};
  if (UseOdbcBackend()) return {"--odbc", OdbcConnectionStringFor(path)};
  return {"--db", path};
}

}  // namespace testsupport
