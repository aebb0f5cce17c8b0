#include "LedgerOptions.h"

#include "Commands.h"
#include "LedgerAccess.h"
#include "Messages.h"
#include "host/Errors.h"
#include "sql/OdbcConnectionString.h"

namespace volhost {

void AddLedgerOptions(CLI::App* command, LedgerLocation& ledger) {
  CLI::Option* file = command->add_option("--db", ledger.file, "Ledger file (SQLite)");
  CLI::Option* odbc = command->add_option(
      "--odbc", ledger.odbc,
      "Ledger reached through ODBC: a connection string or a data source name (the password "
      "may also come from " +
          std::string(kOdbcPasswordVariable) + " or --odbc-password-file)");
  file->excludes(odbc);
  command
      ->add_option("--odbc-password-file", ledger.passwordFile,
                   "File whose first line is the password of the ODBC connection")
      ->needs(odbc);
}

void CheckLedgerOptions(const CLI::App* command, const LedgerLocation& ledger) {
  if (command->count("--db") == 0 && command->count("--odbc") == 0)
    throw CommandLineError("--db FILE or --odbc CONNECTION is required");
  if (!ledger.passwordFile.empty() && sqldb::HasPassword(ledger.odbc))
    throw CommandLineError("the connection string has a password already: give it in one way only");
}

ledger::VoucherKey VoucherArgument(const std::vector<std::string>& arguments) {
  try {
    return ledger::VoucherKeyOf(arguments);
  } catch (const host::HostError& error) {
    throw CommandLineError(error.what());
  }
}

}  // namespace volhost
