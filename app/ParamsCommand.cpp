// volhost params: shows the system parameters (HOSTPARAM) and sets them, all settings of one
// command in one transaction. Showing only reads, and opens the ledger read-only.
#include <iostream>
#include <memory>

#include "CommandLine.h"
#include "Commands.h"
#include "KnownNames.h"
#include "LedgerAccess.h"
#include "LedgerOptions.h"
#include "Messages.h"
#include "ParameterList.h"
#include "host/Errors.h"
#include "ledger/Parameters.h"

namespace volhost {

namespace {

struct ParamsOptions {
  LedgerLocation ledger;
  std::vector<std::string> arguments;  // NODE:KEY or NODE:KEY=VALUE
  bool force = false;
};

// One argument: the parameter it names and, when it sets one, the value.
struct ParamsArgument {
  ledger::Parameter parameter;
  bool sets = false;
  std::string Name() const { return std::to_string(parameter.node) + ":" + parameter.key; }
};

ParamsArgument ReadArgument(const std::string& text) {
  const bool sets = text.find('=') != std::string::npos;
  // NODE:KEY reads as NODE:KEY= without its value.
  const auto setting = ParseParameterSetting(sets ? text : text + "=");
  if (!setting)
    throw CommandLineError("a parameter is NODE:KEY or NODE:KEY=VALUE, got '" + text + "'");
  return {{setting->node, setting->key, setting->value}, sets};
}

void Print(const ledger::Parameter& p) {
  std::cout << p.node << ":" << p.key << "=" << p.value << "\n";
}

int Params(const ParamsOptions& options) {
  std::vector<ParamsArgument> arguments;
  std::vector<ledger::Parameter> settings;
  for (const auto& text : options.arguments) {
    arguments.push_back(ReadArgument(text));
    const ParamsArgument& argument = arguments.back();
    if (!argument.sets) continue;
    if (!options.force && !IsKnownParameter(argument.parameter.node, argument.parameter.key)) {
      const auto nearest = NearestName(argument.Name(), KnownParameterNames());
      throw CommandLineError("neither volhost nor VOLDA28 reads the parameter " + argument.Name() +
                             (nearest ? " (the nearest known one is " + *nearest + ")" : "") +
                             ": give --force to set it all the same");
    }
    settings.push_back(argument.parameter);
  }

  auto gateway =
      OpenLedger(options.ledger, settings.empty() ? Access::ReadOnly : Access::ReadWrite);
  if (!settings.empty()) ledger::WriteParameters(*gateway, settings);
  if (arguments.empty()) {
    PrintParameterList(ledger::ReadParameters(*gateway), std::cout);
    return kExitDone;
  }
  for (const auto& argument : arguments) {
    const ledger::Parameter& p = argument.parameter;
    const auto value = ledger::ReadParameter(*gateway, p.node, p.key);
    if (!value) throw host::HostError("The ledger has no parameter " + argument.Name());
    Print({p.node, p.key, *value});
  }
  return kExitDone;
}

}  // namespace

void AddParamsCommand(CLI::App& root, Commands& commands) {
  auto options = std::make_shared<ParamsOptions>();
  CLI::App* params = root.add_subcommand(
      "params", "Show the system parameters (HOSTPARAM), or set them in one transaction");
  AddLedgerOptions(params, options->ledger);
  params->add_option("parameter", options->arguments,
                     "NODE:KEY shows one parameter, NODE:KEY=VALUE sets it; none shows them all");
  params->add_flag("--force", options->force,
                   "Set a key that neither volhost nor VOLDA28 reads (another module may)");
  params->footer("Parameters that volhost and VOLDA28 read: see 'volhost help run'.");
  commands.push_back({params, [params, options] {
                        CheckLedgerOptions(params, options->ledger);
                        return Params(*options);
                      }});
}

}  // namespace volhost
