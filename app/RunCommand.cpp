// volhost run: loads a plug-in module and starts it on a host session over the ledger.
#include <QApplication>
#include <algorithm>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>

#include "CarryForwardOnce.h"
#include "Commands.h"
#include "KnownNames.h"
#include "LedgerAccess.h"
#include "LedgerOptions.h"
#include "Messages.h"
#include "OptionChecks.h"
#include "data/Names.h"
#include "host/PlugIn.h"
#include "ledger/HostTables.h"
#include "runtime/HeldTransactionGateway.h"
#include "runtime/MessageSink.h"
#include "runtime/PlugInLoader.h"
#include "runtime/RunOutcome.h"
#include "runtime/Session.h"
#include "runtime/WindowRun.h"

namespace volhost {

namespace {

// The options as given, before their texts are read.
struct RunOptions {
  RunRequest request;
  std::vector<std::string> parameters;  // NODE:KEY=VALUE
  std::vector<std::string> received;    // NAME=VALUE
};

std::string RunFooter() {
  std::ostringstream out;
  out << "Values that VOLDA28 receives from a calling module (--receive NAME=VALUE):\n";
  for (const auto& v : KnownReceivedValues())
    out << "  " << std::left << std::setw(14) << v.name << v.meaning << "\n";
  out << "\nSystem parameters that VOLDA28 and the host read (--param NODE:KEY=VALUE for one run,"
         "\nelse the ledger's HOSTPARAM; see 'volhost params'):\n";
  for (const auto& p : KnownParameters())
    out << "  " << std::left << std::setw(10) << (std::to_string(p.node) + ":" + p.key) << p.meaning
        << "\n";
  out << "\nExit status:\n"
         "  0  the module ran and closed normally\n"
         "  1  an error reached the host; its message is on standard error\n"
         "  2  the command line cannot be run\n"
         "  3  the voucher was made, then a later step failed: finish that step as the\n"
         "     message says, and do not run it again\n"
         "  4  --once: the month is carried forward already\n"
         "  5  the connection to a database server was lost during the commit, and the server\n"
         "     could not say whether it committed: see whether the vouchers are in the ledger\n"
         "     before making them again\n";
  return out.str();
}

// Warns of names that neither the host nor VOLDA28 reads; the run goes on, since another
// module may read them.
void WarnOfUnknownNames(const RunRequest& request) {
  for (const auto& setting : request.parameters) {
    if (IsKnownParameter(setting.node, setting.key)) continue;
    const std::string name = std::to_string(setting.node) + ":" + setting.key;
    const auto nearest = NearestName(name, KnownParameterNames());
    PrintWarning("--param " + name + ": neither volhost nor VOLDA28 reads this key" +
                 (nearest ? "; the nearest known one is " + *nearest : std::string()));
  }
  for (const auto& value : request.received) {
    if (IsKnownReceivedValue(value.name)) continue;
    const auto nearest = NearestName(value.name, KnownReceivedNames());
    PrintWarning("--receive " + value.name + ": VOLDA28 receives no value of this name" +
                 (nearest ? "; the nearest known one is " + *nearest : std::string()));
  }
}

// A file name as a shell reads it back: as it is when it holds only safe characters, else
// between single quotes.
std::string ShellWord(const std::string& text) {
  const bool plain = !text.empty() && text.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789-_./+:@%") == std::string::npos;
  if (plain) return text;
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Ends a run that stopped before its module: the outcome line, and the JSON object when asked.
int Report(const runtime::RunOutcome& outcome, const RunRequest& request,
           const runtime::Session* session, host::Gateway* gateway) {
  std::cerr << runtime::OutcomeLine(outcome) << std::endl;
  if (request.json) std::cout << runtime::OutcomeJson(outcome, session, gateway) << std::flush;
  return outcome.exitStatus;
}

int RunPlugIn(const RunRequest& request, int& argc, char** argv) {
  // The platform is chosen when the application object is made. A headless run shows nothing:
  // Qt's minimal platform lays the form out without a font database, which the offscreen one
  // would load from the system's fonts first. A window keeps the platform and fonts it has.
  if (request.headless) {
    qputenv("QT_QPA_PLATFORM", "minimal");
  } else if (qEnvironmentVariableIsEmpty("DISPLAY") &&
             qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
             qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    // Qt would abort the process without a window system; say what to do instead.
    return Report(runtime::FailedBeforeTheRun(
                      "no display for the window; run with --headless or under xvfb-run"),
                  request, nullptr, nullptr);
  }
  runtime::RunOutcome outcome;
  std::string json;
  try {
    // A ledger that cannot be written is refused here, before a window or a form is made.
    std::unique_ptr<host::Gateway> gateway = OpenLedger(request.ledger, Access::ReadWrite);
    // The run stores its confirmations there; a ledger that another tool made gets the table
    // now rather than fail after its vouchers are written. A preview writes nothing.
    if (!request.dryRun) ledger::AddHostTableIfMissing(*gateway, ledger::HostTable::Confirmations);
    QApplication application(argc, argv);
    if (!request.headless) runtime::SetUpWindowRun(application);
    // A run once per month or a preview holds the write lock from before the plug-in starts.
    runtime::HeldTransactionGateway* held = nullptr;
    if (request.once || request.dryRun) {
      auto holding = std::make_unique<runtime::HeldTransactionGateway>(
          std::move(gateway), request.dryRun
                                  ? runtime::HeldTransactionGateway::Mode::kRolledBackAtTheEnd
                                  : runtime::HeldTransactionGateway::Mode::kUntilThePlugInCommits);
      held = holding.get();
      gateway = std::move(holding);
    }
    std::unique_ptr<runtime::MessageSink> sink;
    if (request.headless) {
      sink = std::make_unique<runtime::StreamMessageSink>();
    } else {
      sink = runtime::MakeDialogMessageSink();
    }
    runtime::Session session(std::move(gateway), std::move(sink), request.headless);
    for (const auto& setting : request.parameters)
      session.SetParameter(setting.node, setting.key, setting.value);
    if (request.userGiven) session.SetUser(request.user);
    for (const auto& received : request.received)
      session.SetReceiveValue(received.name, received.value);
    // Checked with this run's parameters, under the lock, before the plug-in writes anything.
    if (request.once) {
      if (auto refused = RefuseOnce(session)) {
        held->Finish();
        return Report(*refused, request, nullptr, nullptr);
      }
    }
    // With --json the outcome is what standard output carries.
    std::ostringstream discarded;
    if (request.json) session.SetVoucherOutput(&discarded);
    if (!request.ledger.file.empty())
      session.SetLedgerOption("--db " + ShellWord(request.ledger.file));
    const int result = runtime::RunModule(request.module, session, request.text);
    if (result == host::kPlugInRefused && !session.errorReached() && session.messages().empty())
      PrintError("module " + request.module + " did not start");
    outcome = runtime::DecideOutcome(session, result, request.dryRun);
    // The wizard closed on vouchers it made: the host offers to show them.
    if (!request.headless) runtime::OfferVouchersMade(session);
    // The lines are read while a preview still holds them.
    if (request.json) json = runtime::OutcomeJson(outcome, &session, &session.gateway());
    if (held != nullptr) held->Finish();
  } catch (const std::exception& error) {
    PrintError(error.what());
    outcome = runtime::FailedBeforeTheRun(error.what());
    json.clear();
  }
  if (request.json && json.empty()) json = runtime::OutcomeJson(outcome, nullptr, nullptr);
  std::cerr << runtime::OutcomeLine(outcome) << std::endl;
  if (request.json) std::cout << json << std::flush;
  return outcome.exitStatus;
}

// Reads the option texts into the request; raises CommandLineError for one that does not read.
void ReadOptions(RunOptions& options, const CLI::App* run) {
  RunRequest& request = options.request;
  CheckLedgerOptions(run, request.ledger);
  for (const auto& text : options.parameters) {
    auto setting = ParseParameterSetting(text);
    if (!setting) throw CommandLineError("--param takes NODE:KEY=VALUE, got '" + text + "'");
    request.parameters.push_back(*setting);
  }
  for (const auto& text : options.received) {
    auto value = ParseReceivedValue(text);
    if (!value) throw CommandLineError("--receive takes NAME=VALUE, got '" + text + "'");
    request.received.push_back(*value);
  }
  request.userGiven = run->count("--user") > 0;
  const auto received = [&request](const char* name) {
    return std::any_of(
        request.received.begin(), request.received.end(),
        [name](const ReceivedValue& v) { return v.name == name && !v.value.empty(); });
  };
  if ((request.once || request.dryRun) &&
      !(received(data::kReceiveParent) && received(data::kReceiveDate)))
    throw CommandLineError(
        "--once and --dry-run are for unattended runs: give --receive _Parent=NAME and "
        "--receive _ParamValue1=YYYYMMDD");
}

}  // namespace

void AddRunCommand(CLI::App& root, Commands& commands, int& argc, char** argv) {
  auto options = std::make_shared<RunOptions>();
  RunRequest& request = options->request;
  CLI::App* run = root.add_subcommand("run", "Run a plug-in module on a ledger");
  run->add_option("module", request.module, "The module: its name, e.g. VOLDA28")->required();
  AddLedgerOptions(run, request.ledger);
  run->add_option("--user", request.user, "Id of the user (default: HOSTPARAM node 1 ID)")
      ->check(UserId());
  run->add_option("--param", options->parameters, "System parameter for this run, NODE:KEY=VALUE")
      ->allow_extra_args(false)
      ->check(ParameterValue());
  run->add_option("--receive", options->received, "Value from a calling module, NAME=VALUE")
      ->allow_extra_args(false);
  run->add_option("--text", request.text, "Parameter text for the plug-in (at most 255 bytes)")
      ->check(AtMostBytes(data::kPlugInTextBytes, "the length byte of StartPlug's text"));
  run->add_flag("--headless", request.headless,
                "No window: messages go to standard error as [code] text");
  run->add_flag("--json", request.json,
                "The outcome as one JSON object on standard output, instead of the printout");
  run->add_flag("--once", request.once,
                "Close the month once, safely: refuse a date outside the open period or a period "
                "with unposted vouchers (exit status 1), and a month carried forward already "
                "(exit status 4)");
  run->add_flag("--dry-run", request.dryRun,
                "Run everything, print the voucher with the number it would get, then roll "
                "everything back");
  run->footer(RunFooter());
  commands.push_back({run, [run, options, &argc, argv] {
                        ReadOptions(*options, run);
                        WarnOfUnknownNames(options->request);
                        return RunPlugIn(options->request, argc, argv);
                      }});
}

}  // namespace volhost
