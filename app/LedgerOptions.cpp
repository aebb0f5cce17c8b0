/*
 * Binds a command's ledger and voucher options to the caller's variables and reports what the
 * parser alone does not catch as CommandLineError. The two Add functions run while the command is
 * being set up and keep references, so the bound variables must outlive the parse.
 * CheckLedgerOptions and VoucherArgument work on the parsed values, and UserOf needs a ledger that
 * is already open.
 */
#include "LedgerOptions.h"

#include "Commands.h"
#include "LedgerAccess.h"
#include "Messages.h"
#include "data/Names.h"
#include "host/Errors.h"
#include "ledger/Parameters.h"
#include "sql/OdbcConnectionString.h"

namespace volhost {

void AddLedgerOptions(CLI::App* command, LedgerLocation& ledger) {
  CLI::Option* file = command->add_option("--db", ledger.file, "Ledger file (SQLite)");
  CLI::Option* odbc = command->add_option(
      "--odbc", ledger.odbc,
      "Ledger reached through ODBC: a connection string or a data source name (the password "
      "may also come from " +
          std::string(kOdbcPasswordVariable) + " or --odbc-password-file)");
  // This bars giving both but lets neither through, which is why CheckLedgerOptions tests for that
  // case.
  file->excludes(odbc);
  command
      ->add_option("--odbc-password-file", ledger.passwordFile,
                   "File whose first line is the password of the ODBC connection")
      ->needs(odbc);
}

void CheckLedgerOptions(const CLI::App* command, const LedgerLocation& ledger) {
  if (command->count("--db") == 0 && command->count("--odbc") == 0)
    throw CommandLineError("--db FILE or --odbc CONNECTION is required");
  // An option given with an empty value still counts as given, so the test above does not catch
  // it.
  if (command->count("--db") > 0 && ledger.file.empty())
    throw CommandLineError("--db takes the name of the ledger file, and it is empty");
  if (command->count("--odbc") > 0 && ledger.odbc.empty())
    throw CommandLineError(
        "--odbc takes a connection string or a data source name, and it is empty");
  // The password file is read elsewhere; here its name alone is enough to see that two sources
  // compete.
  if (!ledger.passwordFile.empty() && sqldb::HasPassword(ledger.odbc))
    throw CommandLineError("the connection string has a password already: give it in one way only");
}

ledger::VoucherKey VoucherArgument(const std::vector<std::string>& arguments) {
  try {
    // A HostError left as it is would end in kExitError; as a CommandLineError it ends in
    // kExitBadCommandLine.
    return ledger::VoucherKeyOf(arguments);
  } catch (const host::HostError& error) {
    throw CommandLineError(error.what());
  }
}

void AddVoucherArgument(CLI::App* command, std::vector<std::string>& voucher, bool required) {
  CLI::Option* option = command->add_option("voucher", voucher,
                                            "The voucher: TYPE-NO (01-20041200000003) or TYPE NO");
  if (required) option->required();
}

std::string UserOf(host::Gateway& gateway, const std::string& given) {
  // The given user wins without a read of the ledger. Without either one the result is empty, and
  // the caller has to cope with that.
  if (!given.empty()) return given;
  return ledger::ReadParameter(gateway, data::kNodeUser, data::kUserId).value_or("");
}

}  // namespace volhost
