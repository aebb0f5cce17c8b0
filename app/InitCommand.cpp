// volhost init: a new ledger, with the demo company when asked.
#include <iostream>
#include <memory>

#include "Commands.h"
#include "LedgerAccess.h"
#include "LedgerOptions.h"
#include "Messages.h"

namespace volhost {

namespace {

struct InitOptions {
  LedgerLocation ledger;
  bool demo = false;
  bool force = false;
};

int Init(const InitOptions& options) {
  CreateLedger(options.ledger, options.demo, options.force);
  std::cout << "ledger " << DescribeLedger(options.ledger) << " created"
            << (options.demo ? " with the demo company" : "") << std::endl;
  return kExitDone;
}

}  // namespace

void AddInitCommand(CLI::App& root, Commands& commands) {
  auto options = std::make_shared<InitOptions>();
  CLI::App* init = root.add_subcommand("init", "Create a ledger (and a demo company)");
  AddLedgerOptions(init, options->ledger);
  init->add_flag("--demo", options->demo, "Fill the ledger with the demo company");
  init->add_flag("--force", options->force, "Replace an existing ledger");
  commands.push_back({init, [init, options] {
                        CheckLedgerOptions(init, options->ledger);
                        return Init(*options);
                      }});
}

}  // namespace volhost
