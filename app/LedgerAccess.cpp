#include "LedgerAccess.h"

#include <string.h>

#include <cstdlib>
#include <fstream>

#include "app/DemoLedger.h"
#include "host/Errors.h"
#include "sql/OdbcConnectionString.h"
#include "sql/OdbcGateway.h"
#include "sql/OdbcLedger.h"
#include "sql/SqliteGateway.h"
#include "sql/SqliteLedger.h"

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
  if (sqldb::HasPassword(ledger.odbc)) return {};
  const char* fromEnvironment = std::getenv(kOdbcPasswordVariable);
  return fromEnvironment ? fromEnvironment : "";
}

std::unique_ptr<sqldb::OdbcGateway> OpenOdbc(const LedgerLocation& ledger, Access access) {
  sqldb::OdbcOptions options;
  options.readOnly = access == Access::ReadOnly;
  options.password = SeparatePassword(ledger);
  // The password is not kept in memory beyond the connect call.
  struct Wipe {
    std::string& text;
    ~Wipe() {
      if (!text.empty()) explicit_bzero(text.data(), text.size());
    }
  } wipe{options.password};
  return sqldb::OpenOdbcGateway(ledger.odbc, options);
}

}  // namespace

std::string DescribeLedger(const LedgerLocation& ledger) {
  if (ledger.odbc.empty()) return ledger.file;
  return sqldb::MaskPasswords(sqldb::NormalizeConnectionString(ledger.odbc));
}

std::unique_ptr<host::Gateway> OpenLedger(const LedgerLocation& ledger, Access access) {
  if (!ledger.odbc.empty()) return OpenOdbc(ledger, access);
  sqldb::SqliteOptions options;
  options.readOnly = access == Access::ReadOnly;
  return sqldb::OpenSqliteGateway(ledger.file, options);
}

void CreateLedger(const LedgerLocation& ledger, bool demo, bool force) {
  std::unique_ptr<host::Gateway> gateway;
  if (!ledger.odbc.empty()) {
    auto odbc = OpenOdbc(ledger, Access::ReadWrite);
    sqldb::CreateOdbcLedger(*odbc, force);
    gateway = std::move(odbc);
  } else {
    sqldb::CreateSqliteLedger(ledger.file, force);
    if (demo) gateway = sqldb::OpenSqliteGateway(ledger.file);
  }
  if (demo) runtime::FillDemoLedger(*gateway);
}

}  // namespace volhost
