#include "LedgerAccess.h"

#include <string.h>

#include <cstdlib>
#include <fstream>

#include "host/Errors.h"
#include "runtime/DemoLedger.h"
#include "runtime/db/OdbcConnectionString.h"
#include "runtime/db/OdbcGateway.h"
#include "runtime/db/OdbcLedger.h"
#include "runtime/db/SqliteGateway.h"
#include "runtime/db/SqliteLedger.h"

namespace volhost {

namespace {

// The password given apart from the connection string: the file's first line without its line
// end, else the environment variable; empty when neither is given. The connection string's
// own password needs none.
std::string SeparatePassword(const LedgerLocation& ledger) {
  if (!ledger.passwordFile.empty()) {
    std::ifstream in(ledger.passwordFile, std::ios::binary);
    std::string line;
    if (!in || (!std::getline(in, line) && !in.eof()))
      throw host::HostError("Cannot read the password file " + ledger.passwordFile);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  if (runtime::db::HasPassword(ledger.odbc)) return {};
  const char* fromEnvironment = std::getenv(kOdbcPasswordVariable);
  return fromEnvironment ? fromEnvironment : "";
}

std::unique_ptr<runtime::db::OdbcGateway> OpenOdbc(const LedgerLocation& ledger) {
  runtime::db::OdbcOptions options;
  options.password = SeparatePassword(ledger);
  // The password is not kept in memory beyond the connect call.
  struct Wipe {
    std::string& text;
    ~Wipe() {
      if (!text.empty()) explicit_bzero(text.data(), text.size());
    }
  } wipe{options.password};
  return runtime::db::OpenOdbcGateway(ledger.odbc, options);
}

}  // namespace

std::string DescribeLedger(const LedgerLocation& ledger) {
  if (ledger.odbc.empty()) return ledger.file;
  return runtime::db::MaskPasswords(runtime::db::NormalizeConnectionString(ledger.odbc));
}

std::unique_ptr<host::Gateway> OpenLedger(const LedgerLocation& ledger) {
  if (!ledger.odbc.empty()) return OpenOdbc(ledger);
  return runtime::db::OpenSqliteGateway(ledger.file);
}

void CreateLedger(const LedgerLocation& ledger, bool demo, bool force) {
  std::unique_ptr<host::Gateway> gateway;
  if (!ledger.odbc.empty()) {
    auto odbc = OpenOdbc(ledger);
    runtime::db::CreateOdbcLedger(*odbc, force);
    gateway = std::move(odbc);
  } else {
    runtime::db::CreateSqliteLedger(ledger.file, force);
    if (demo) gateway = runtime::db::OpenSqliteGateway(ledger.file);
  }
  if (demo) runtime::FillDemoLedger(*gateway);
}

}  // namespace volhost
