#include "Commands.h"

#include <QApplication>
#include <iostream>
#include <sstream>

#include "CarryForwardOnce.h"
#include "LedgerAccess.h"
#include "host/PlugIn.h"
#include "runtime/HeldTransactionGateway.h"
#include "runtime/MessageSink.h"
#include "runtime/PlugInLoader.h"
#include "runtime/RunOutcome.h"
#include "runtime/Session.h"
#include "runtime/VoucherPage.h"
#include "runtime/VoucherPrinter.h"
#include "runtime/WindowRun.h"

namespace volhost {

namespace {

// Headless standard error carries the host's lines only ("[code] text", "error: ..."); Qt's
// chatter about the platform is kept out unless VOLHOST_QT_MESSAGES asks for it.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::cerr << "qt: " << message.toStdString() << std::endl;
}

// The month "YYYYMM" of the voucher date a calling module passes, empty when there is none.
std::string ReceivedMonth(const RunRequest& request) {
  for (const auto& received : request.received)
    if (received.name == "_ParamValue1" && received.value.size() >= 6) return received.value.substr(0, 6);
  return {};
}

// Ends a run that stopped before its module: the outcome line, and the JSON object when asked.
int Report(const runtime::RunOutcome& outcome, const RunRequest& request,
           const runtime::Session* session, host::Gateway* gateway) {
  std::cerr << runtime::OutcomeLine(outcome) << std::endl;
  if (request.json) std::cout << runtime::OutcomeJson(outcome, session, gateway) << std::flush;
  return outcome.exitStatus;
}

int Failed(const std::exception& error) {
  std::cerr << "error: " << error.what() << std::endl;
  return 1;
}

}  // namespace

int InitLedger(const LedgerLocation& ledger, bool demo, bool force) {
  try {
    CreateLedger(ledger, demo, force);
    std::cout << "ledger " << DescribeLedger(ledger) << " created"
              << (demo ? " with the demo company" : "") << std::endl;
    return 0;
  } catch (const std::exception& error) {
    return Failed(error);
  }
}

int RunPlugIn(const RunRequest& request, int& argc, char** argv) {
  // The platform is chosen when the application object is made.
  if (request.headless) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VOLHOST_QT_MESSAGES")) qInstallMessageHandler(QuietQtMessages);
  } else if (qEnvironmentVariableIsEmpty("DISPLAY") &&
             qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
             qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    // Qt would abort the process without a window system; say what to do instead.
    return Report(runtime::FailedBeforeTheRun(
                      "no display for the window; run with --headless or under xvfb-run"),
                  request, nullptr, nullptr);
  }
  QApplication application(argc, argv);
  if (!request.headless) runtime::SetUpWindowRun(application);
  runtime::RunOutcome outcome;
  std::string json;
  try {
    std::unique_ptr<host::Gateway> gateway = OpenLedger(request.ledger);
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
    if (request.once) {
      const std::string month = ReceivedMonth(request);
      const std::string existing = month.empty() ? "" : ExistingCarryForward(*gateway, month);
      if (!existing.empty()) {
        held->Finish();
        return Report(runtime::AlreadyCarriedForward(existing, month), request, nullptr, nullptr);
      }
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
    // With --json the outcome is what standard output carries.
    std::ostringstream discarded;
    if (request.json) session.SetVoucherOutput(&discarded);
    const int result = runtime::RunModule(request.module, session, request.text);
    if (result == host::kPlugInRefused && !session.errorReached() && session.messages().empty())
      std::cerr << "error: module " << request.module << " did not start" << std::endl;
    outcome = runtime::DecideOutcome(session, result, request.dryRun);
    // The lines are read while a preview still holds them.
    if (request.json) json = runtime::OutcomeJson(outcome, &session, &session.gateway());
    if (held != nullptr) held->Finish();
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << std::endl;
    outcome = runtime::FailedBeforeTheRun(error.what());
    json.clear();
  }
  if (request.json && json.empty()) json = runtime::OutcomeJson(outcome, nullptr, nullptr);
  std::cerr << runtime::OutcomeLine(outcome) << std::endl;
  if (request.json) std::cout << json << std::flush;
  return outcome.exitStatus;
}

int ShowVoucher(const LedgerLocation& ledger, const std::string& type, const std::string& number,
                const std::string& pdf) {
  try {
    auto gateway = OpenLedger(ledger);
    runtime::PrintVoucher(*gateway, type, number, std::cout);
    if (!pdf.empty()) runtime::ExportVoucherPdf(*gateway, type, number, pdf);
    return 0;
  } catch (const std::exception& error) {
    return Failed(error);
  }
}

}  // namespace volhost
