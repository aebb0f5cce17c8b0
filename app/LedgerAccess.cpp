#include "LedgerAccess.h"

#include <pwd.h>
#include <string.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "app/DemoLedger.h"
#include "data/Names.h"
#include "host/Errors.h"
#include "host/Transaction.h"
#include "ledger/Parameters.h"
#include "runtime/OutputFile.h"
#include "sql/LedgerTables.h"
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

std::unique_ptr<sqldb::OdbcGateway> OpenOdbc(const LedgerLocation& ledger, Access access,
                                             bool fetchInParts = false) {
  sqldb::OdbcOptions options;
  options.readOnly = access == Access::ReadOnly;
  options.fetchInParts = fetchInParts;
  options.password = SeparatePassword(ledger);
  // A commit whose answer is lost is asked after on a connection made as this one, the
  // password read again where it was found.
  if (access == Access::ReadWrite)
    options.connectAgain = [ledger]() -> std::unique_ptr<sqldb::OdbcGateway> {
      return OpenOdbc(ledger, Access::ReadOnly);
    };
  // The password is not kept in memory beyond the connect call.
  struct Wipe {
    std::string& text;
    ~Wipe() {
      if (!text.empty()) explicit_bzero(text.data(), text.size());
    }
  } wipe{options.password};
  return sqldb::OpenOdbcGateway(ledger.odbc, options);
}

// The name this process's user logs in with; empty when the system has none.
std::string LoginName() {
  const passwd* entry = getpwuid(geteuid());
  return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "";
}

}  // namespace

std::string DescribeLedger(const LedgerLocation& ledger) {
  if (ledger.odbc.empty()) return ledger.file;
  return sqldb::MaskPasswords(sqldb::NormalizeConnectionString(ledger.odbc));
}

namespace {

// The engine's text without the statement it quotes.
std::string Detail(const std::string& text) { return text.substr(0, text.find(" in statement:")); }

// A database without the tables of a ledger is refused before a command reads it, in words
// that say so rather than the engine's "no such table".
void RequireLedgerTables(host::Gateway& gateway, const LedgerLocation& ledger) {
  const auto missing = sqldb::MissingTables(gateway, sqldb::LedgerCoreTables());
  if (missing.empty()) return;
  std::string names;
  for (const auto& table : missing) names += (names.empty() ? "" : ", ") + table.name;
  throw host::HostError((ledger.odbc.empty() ? "" : "the database ") + DescribeLedger(ledger) +
                        " is not a volhost ledger: it has no table " + names + " (" +
                        Detail(missing.front().detail) + ")");
}

}  // namespace

std::unique_ptr<host::Gateway> OpenLedger(const LedgerLocation& ledger, Access access) {
  std::unique_ptr<host::Gateway> gateway;
  if (!ledger.odbc.empty()) {
    gateway = OpenOdbc(ledger, access);
    // The SQLite driver names its file as Database=: it is the ledger all the same.
    if (gateway->dialect() == host::Dialect::Sqlite)
      if (const auto file = sqldb::AttributeValue(ledger.odbc, "Database"))
        runtime::KeepFromOutput(*file);
  } else {
    runtime::KeepFromOutput(ledger.file);
    sqldb::SqliteOptions options;
    options.readOnly = access == Access::ReadOnly;
    gateway = sqldb::OpenSqliteGateway(ledger.file, options);
  }
  RequireLedgerTables(*gateway, ledger);
  return gateway;
}

namespace {

// Whether a new ledger may take the place of the file: nothing is there, or a ledger (with
// --force); a file of another kind is never replaced.
void CheckReplaceable(const std::string& file, bool force) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return;
  if (!force) throw host::DbError("Ledger exists: " + file + " (use --force)");
  if (std::filesystem::is_directory(file, error))
    throw host::HostError(file + " is a folder, not a ledger file");
  // An empty file holds nothing to lose.
  if (std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) == 0)
    return;
  std::string why;
  try {
    sqldb::SqliteOptions options;
    options.readOnly = true;
    auto gateway = sqldb::OpenSqliteGateway(file, options);
    const auto missing = sqldb::MissingTables(*gateway, sqldb::LedgerCoreTables());
    if (missing.empty()) return;
    why = file + " is not a ledger: it has no table " + missing.front().name;
  } catch (const host::DbError& problem) {
    why = Detail(problem.what());
  }
  throw host::HostError(why + "; --force replaces only a ledger");
}

// The old ledger's journals would be replayed into the new file that takes its place.
void RemoveJournals(const std::string& file) {
  std::error_code ignored;
  const std::string resolved = std::filesystem::weakly_canonical(file, ignored).string();
  for (const std::string& base : {file, resolved})
    for (const char* companion : {"-wal", "-shm", "-journal"})
      if (!base.empty()) std::filesystem::remove(base + companion, ignored);
}

// The parameters of a new ledger without the demo company: the month of today open, calendar
// months, the user who made it, so that the first run finds what it reads.
void WriteStartingParameters(host::Gateway& gateway) {
  ledger::WriteParameters(gateway, StartingParameters(Today(), LoginName()));
}

}  // namespace

// Today on the local clock, "YYYYMMDD".
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

std::vector<ledger::Parameter> StartingParameters(const std::string& today,
                                                  const std::string& user) {
  using namespace data;
  return {{kNodeLedger, kOpenYear, today.substr(0, 4)},
          {kNodeLedger, kOpenPeriod, today.substr(4, 2)},
          {kNodeLedger, kCalendarPeriods, "T"},
          {kNodeLedger, kConfirmAtOnce, "F"},
          {kNodeLedger, kConfirmAtOnce2, "F"},
          {kNodeLedger, kMonthSeparator, "/"},
          {kNodeLedger, kLocalCurrency, "RMB"},
          {kNodeLedger, kPriceDecimals, "2"},
          {kNodeLedger, kRateDecimals, "4"},
          {kNodeLedger, kCarryAtYearEnd, "F"},
          {kNodeLedger, kCompanyName, ""},
          {kNodeUser, kUserId,
           user.empty() || user.size() > std::size_t{kUserBytes} ? std::string("admin") : user}};
}

void CreateLedger(const LedgerLocation& ledger, bool demo, bool force) {
  const auto fill = [demo](host::Gateway& gateway) {
    if (demo)
      runtime::FillDemoLedger(gateway);
    else
      WriteStartingParameters(gateway);
  };
  if (!ledger.odbc.empty()) {
    auto odbc = OpenOdbc(ledger, Access::ReadWrite);
    sqldb::CreateOdbcLedger(*odbc, force);
    fill(*odbc);
    return;
  }
  CheckReplaceable(ledger.file, force);
  // The new ledger is made whole under another name, then takes the place of the old one.
  runtime::WriteOutputFile(ledger.file, "the ledger", [&](const std::string& temporary) {
    sqldb::CreateSqliteLedger(temporary, true);
    {
      auto gateway = sqldb::OpenSqliteGateway(temporary);
      fill(*gateway);
    }
    RemoveJournals(ledger.file);
  });
}

std::vector<ledger::TableCopy> CopyLedger(const LedgerLocation& from, const LedgerLocation& to,
                                          bool force, ledger::CopyProgress* progress) {
  if (!from.odbc.empty() && DescribeLedger(from) == DescribeLedger(to))
    throw host::HostError("the target is the ledger being copied: " + DescribeLedger(to));
  // Opening the source keeps its file from being written over; a server gives its rows a
  // part at a time.
  std::unique_ptr<host::Gateway> source;
  if (from.odbc.empty()) {
    source = OpenLedger(from, Access::ReadOnly);
  } else {
    source = OpenOdbc(from, Access::ReadOnly, true);
    RequireLedgerTables(*source, from);
  }
  std::vector<ledger::TableCopy> copies;
  if (!to.odbc.empty()) {
    auto target = OpenOdbc(to, Access::ReadWrite);
    host::Transaction transaction(*target);
    sqldb::CreateOdbcLedger(*target, force);
    copies = ledger::CopyLedgerTables(*source, *target, progress);
    transaction.Commit();
    return copies;
  }
  runtime::RefuseLedgerAsOutput(to.file, from.file.empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{from.file});
  CheckReplaceable(to.file, force);
  runtime::WriteOutputFile(to.file, "the ledger", [&](const std::string& temporary) {
    sqldb::CreateSqliteLedger(temporary, true);
    {
      auto target = sqldb::OpenSqliteGateway(temporary);
      host::Transaction transaction(*target);
      copies = ledger::CopyLedgerTables(*source, *target, progress);
      transaction.Commit();
    }
    RemoveJournals(to.file);
  });
  return copies;
}

}  // namespace volhost
