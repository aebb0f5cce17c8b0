// volhost params: shows the system parameters (HOSTPARAM) and sets them, all settings of one
// command in one transaction. Showing only reads, and opens the ledger read-only.
#include <algorithm>
#include <iostream>
#include <memory>

#include "CommandLine.h"
#include "Commands.h"
#include "KnownNames.h"
#include "LedgerAccess.h"
#include "LedgerOptions.h"
#include "Messages.h"
#include "ParameterList.h"
#include "data/Names.h"
#include "host/Errors.h"
#include "host/Transaction.h"
#include "ledger/HostTables.h"
#include "ledger/Parameters.h"
#include "ledger/Periods.h"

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
  ParamsArgument argument{{setting->node, setting->key, setting->value}, sets};
  // HOSTPARAM's columns hold no more, whatever the key.
  if (setting->key.size() > std::size_t{data::kParameterKeyBytes})
    throw CommandLineError("the key of " + argument.Name() + " is longer than " +
                           std::to_string(data::kParameterKeyBytes) + " bytes (HOSTPARAM.PKEY)");
  if (setting->value.size() > std::size_t{data::kParameterValueBytes})
    throw CommandLineError("the value of " + argument.Name() + " is longer than " +
                           std::to_string(data::kParameterValueBytes) +
                           " bytes (HOSTPARAM.PVALUE)");
  return argument;
}

void Print(const ledger::Parameter& p) {
  std::cout << p.node << ":" << p.key << "=" << p.value << "\n";
}

[[noreturn]] void RefuseValue(const std::string& why) {
  throw CommandLineError(why + ": give --force to set it all the same");
}

// The values as the command leaves them: its own settings (the last of a key wins) over the
// ledger's, and the ledger's periods.
ParameterContext LedgerContext(host::Gateway& gateway,
                               const std::vector<ledger::Parameter>& settings) {
  ParameterContext context;
  context.value = [&gateway, &settings](int node, const std::string& key) {
    for (auto s = settings.rbegin(); s != settings.rend(); ++s)
      if (s->node == node && s->key == key) return std::optional<std::string>(s->value);
    return ledger::ReadParameter(gateway, node, key);
  };
  context.hasPeriod = [&gateway](const std::string& year, const std::string& period) {
    return std::optional<bool>(ledger::PeriodOf(gateway, false, year, period).has_value());
  };
  return context;
}

// Each value set, and each known value that reads one set, must be one its key can hold.
void CheckAgainstTheLedger(host::Gateway& gateway, const std::vector<ledger::Parameter>& settings) {
  const ParameterContext context = LedgerContext(gateway, settings);
  const auto isSet = [&settings](int node, const std::string& key) {
    return std::any_of(settings.begin(), settings.end(),
                       [&](const ledger::Parameter& s) { return s.node == node && s.key == key; });
  };
  for (const KnownParameter& known : KnownParameters()) {
    const bool affected =
        isSet(known.node, known.key) ||
        std::any_of(known.reads.begin(), known.reads.end(),
                    [&](const std::string& read) { return isSet(known.node, read); });
    if (!affected) continue;
    const auto value = context.value(known.node, known.key);
    if (!value) continue;
    const std::string why = RefusedParameterValue(known.node, known.key, *value, context);
    if (!why.empty()) RefuseValue(why);
  }
}

int Params(const ParamsOptions& options) {
  std::vector<ParamsArgument> arguments;
  std::vector<ledger::Parameter> settings;
  for (const auto& text : options.arguments) {
    arguments.push_back(ReadArgument(text));
    const ParamsArgument& argument = arguments.back();
    if (!argument.sets) continue;
    const ledger::Parameter& p = argument.parameter;
    if (!options.force && !IsKnownParameter(p.node, p.key)) {
      const auto nearest = NearestName(argument.Name(), KnownParameterNames());
      throw CommandLineError("neither volhost nor VOLDA28 reads the parameter " + argument.Name() +
                             (nearest ? " (the nearest known one is " + *nearest + ")" : "") +
                             ": give --force to set it all the same");
    }
    // The value's own form first, before the ledger is opened.
    if (!options.force)
      if (const std::string why = RefusedParameterValue(p.node, p.key, p.value); !why.empty())
        RefuseValue(why);
    settings.push_back(p);
  }

  auto gateway =
      OpenLedger(options.ledger, settings.empty() ? Access::ReadOnly : Access::ReadWrite);
  if (!settings.empty()) {
    // A ledger that another tool made gets the table with its first parameters, or not at all.
    host::Transaction transaction(*gateway);
    ledger::AddHostTableIfMissing(*gateway, ledger::HostTable::Parameters);
    if (!options.force) CheckAgainstTheLedger(*gateway, settings);
    ledger::WriteParameters(*gateway, settings);
    transaction.Commit();
  }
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
                   "Set a key that neither volhost nor VOLDA28 reads (another module may), or a "
                   "value that a key they read cannot hold");
  params->footer(
      "A value that a key of volhost or VOLDA28 cannot hold is refused (exit status 2): a year\n"
      "of four digits, a period that the ledger has, flags T or F, decimals 0 to 8; the keys\n"
      "and what each holds: see 'volhost help run'.\n\n"
      "Exit status: 0 done, 1 an error reached the host, 2 the command line cannot be run.");
  commands.push_back({params, [params, options] {
                        CheckLedgerOptions(params, options->ledger);
                        return Params(*options);
                      }});
}

}  // namespace volhost
