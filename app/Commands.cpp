#include "Commands.h"

#include <QApplication>
#include <iostream>

#include "LedgerAccess.h"
#include "host/PlugIn.h"
#include "runtime/MessageSink.h"
#include "runtime/PlugInLoader.h"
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
    std::cerr << "error: no display for the window; run with --headless or under xvfb-run"
              << std::endl;
    return 1;
  }
  QApplication application(argc, argv);
  if (!request.headless) runtime::SetUpWindowRun(application);
  try {
    auto gateway = OpenLedger(request.ledger);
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
    const int result = runtime::RunModule(request.module, session, request.text);
    if (result == host::kPlugInClosed && !session.errorReached()) return 0;
    if (result == host::kPlugInRefused && !session.errorReached())
      std::cerr << "error: module " << request.module << " did not start" << std::endl;
    return 1;
  } catch (const std::exception& error) {
    return Failed(error);
  }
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
