// volhost: creates ledgers, runs plug-in modules on them and prints vouchers.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "CommandLine.h"
#include "Commands.h"
#include "LedgerAccess.h"
#include "sql/OdbcConnectionString.h"

namespace {

// Exit status of a command line that cannot be run.
constexpr int kBadCommandLine = 2;

int BadCommandLine(const std::string& message) {
  std::cerr << "error: " << message << std::endl;
  return kBadCommandLine;
}

// The ledger's options of a subcommand: --db FILE or --odbc TEXT, and the password file.
void AddLedgerOptions(CLI::App* command, volhost::LedgerLocation& ledger) {
  CLI::Option* file = command->add_option("--db", ledger.file, "Ledger file (SQLite)");
  CLI::Option* odbc = command->add_option(
      "--odbc", ledger.odbc,
      "Ledger reached through ODBC: a connection string or a data source name (the password "
      "may also come from " +
          std::string(volhost::kOdbcPasswordVariable) + " or --odbc-password-file)");
  file->excludes(odbc);
  command
      ->add_option("--odbc-password-file", ledger.passwordFile,
                   "File whose first line is the password of the ODBC connection")
      ->needs(odbc);
}

// Nothing when the ledger's options are complete, else what is wrong with them.
std::string CheckLedgerOptions(const CLI::App* command, const volhost::LedgerLocation& ledger) {
  if (command->count("--db") == 0 && command->count("--odbc") == 0)
    return "--db FILE or --odbc CONNECTION is required";
  if (!ledger.passwordFile.empty() && sqldb::HasPassword(ledger.odbc))
    return "the connection string has a password already: give it in one way only";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"volhost: the host application of the VOLDA28 plug-in"};
  app.require_subcommand(1);

  volhost::LedgerLocation ledger;
  bool demo = false;
  bool force = false;
  CLI::App* init = app.add_subcommand("init", "Create a ledger (and a demo company)");
  AddLedgerOptions(init, ledger);
  init->add_flag("--demo", demo, "Fill the ledger with the demo company");
  init->add_flag("--force", force, "Replace an existing ledger");

  volhost::RunRequest request;
  std::vector<std::string> parameters;
  std::vector<std::string> received;
  CLI::App* run = app.add_subcommand("run", "Run a plug-in module on a ledger");
  run->add_option("module", request.module, "Module name, e.g. VOLDA28")->required();
  AddLedgerOptions(run, request.ledger);
  run->add_option("--user", request.user, "Id of the user (default: HOSTPARAM node 1 ID)");
  run->add_option("--param", parameters, "System parameter for this run, NODE:KEY=VALUE")
      ->allow_extra_args(false);
  run->add_option("--receive", received, "Value from a calling module, NAME=VALUE")
      ->allow_extra_args(false);
  run->add_option("--text", request.text, "Parameter text for the plug-in (at most 255 bytes)");
  run->add_flag("--headless", request.headless,
                "No window: messages go to standard error as [code] text");
  run->add_flag("--json", request.json,
                "The outcome as one JSON object on standard output, instead of the printout");
  run->add_flag("--once", request.once,
                "Refuse (exit status 4) when the month is carried forward already");
  run->add_flag("--dry-run", request.dryRun,
                "Run everything, print the voucher with the number it would get, then roll "
                "everything back");

  std::string type;
  std::string number;
  CLI::App* voucher = app.add_subcommand("voucher", "Print one voucher");
  AddLedgerOptions(voucher, ledger);
  voucher->add_option("type", type, "Voucher type code")->required();
  voucher->add_option("number", number, "Voucher number")->required();
  std::string pdf;
  voucher->add_option("--pdf", pdf, "Write the voucher's printed page to this PDF file as well");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : kBadCommandLine;
  }

  for (const CLI::App* command : {init, run, voucher}) {
    if (!*command) continue;
    const std::string wrong = CheckLedgerOptions(command, command == run ? request.ledger : ledger);
    if (!wrong.empty()) return BadCommandLine(wrong);
  }
  if (*init) return volhost::InitLedger(ledger, demo, force);
  if (*voucher) return volhost::ShowVoucher(ledger, type, number, pdf);

  for (const auto& text : parameters) {
    auto setting = volhost::ParseParameterSetting(text);
    if (!setting) return BadCommandLine("--param takes NODE:KEY=VALUE, got '" + text + "'");
    request.parameters.push_back(*setting);
  }
  for (const auto& text : received) {
    auto value = volhost::ParseReceivedValue(text);
    if (!value) return BadCommandLine("--receive takes NAME=VALUE, got '" + text + "'");
    request.received.push_back(*value);
  }
  request.userGiven = run->count("--user") > 0;
  const bool unattended =
      std::any_of(request.received.begin(), request.received.end(),
                  [](const volhost::ReceivedValue& v) { return v.name == "_Parent" && !v.value.empty(); });
  if ((request.once || request.dryRun) && !unattended)
    return BadCommandLine(
        "--once and --dry-run are for unattended runs: give --receive _Parent=NAME and "
        "--receive _ParamValue1=YYYYMMDD");
  return volhost::RunPlugIn(request, argc, argv);
}
