// volhost init: a new ledger, with the demo company when asked.
#include <iostream>
#include <memory>

#include "Commands.h"
#include "LedgerAccess.h"
#include "LedgerOptions.h"
#include "Messages.h"

namespace volhost {

namespace {

// Runs the init subcommand, from declaring its options to reporting the ledger made.
// AddInitCommand binds the flags to one InitOptions and queues a callback; once that runs, the
// options are checked and Init hands them to CreateLedger, then prints the result.
struct InitOptions {
  LedgerLocation ledger;
  bool demo = false;
  bool force = false;
};

int Init(const InitOptions& options) {
  CreateLedger(options.ledger, options.demo, options.force);
  // Reached only when CreateLedger has returned, as its errors are thrown. DescribeLedger masks
  // the passwords of a connection string, so the text can be printed.
  std::cout << "ledger " << DescribeLedger(options.ledger) << " created"
            << (options.demo ? " with the demo company" : "") << std::endl;
  return kExitDone;
}

}  // namespace

void AddInitCommand(CLI::App& root, Commands& commands) {
  // Shared because parsing writes into these fields after this function has returned: the
  // callback's copy of the pointer keeps them alive.
  auto options = std::make_shared<InitOptions>();
  CLI::App* init = root.add_subcommand(
      "init", "Create a ledger with the parameters of this month (or a demo company)");
  AddLedgerOptions(init, options->ledger);
  init->add_flag("--demo", options->demo, "Fill the ledger with the demo company");
  init->add_flag("--force", options->force,
                 "Replace an existing ledger (never a file of another kind)");
  init->footer(
      "Without --demo the ledger gets the parameters a first run reads: this month open\n"
      "(7:CFA002, 7:CFA003), calendar months (7:CFA005 = T), local currency RMB, decimals, and\n"
      "the login name as the user (1:ID); 'volhost params' changes them. The new ledger file is\n"
      "made beside its place and renamed into it: a failure leaves an old one as it was.\n\n"
      "Exit status: 0 created, 1 an error reached the host (an existing file without --force,\n"
      "a file that is no ledger), 2 the command line cannot be run.");
  commands.push_back({init, [init, options] {
                        CheckLedgerOptions(init, options->ledger);
                        return Init(*options);
                      }});
}

}  // namespace volhost
