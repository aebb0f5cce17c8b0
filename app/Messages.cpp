#include "Messages.h"

#include <QString>
#include <QtGlobal>
#include <iostream>

#include "host/Errors.h"

namespace volhost {

void PrintError(const std::string& message) {
  std::cerr << kProgram << ": error: " << message << std::endl;
}

void PrintWarning(const std::string& message) {
  std::cerr << kProgram << ": warning: " << message << std::endl;
}

namespace {

// Qt's warnings about its platform ("QStandardPaths: XDG_RUNTIME_DIR not set") say nothing to
// a user of volhost; its critical and fatal messages are errors.
void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) PrintError("Qt: " + message.toStdString());
}

}  // namespace

void KeepQtQuiet() {
  if (qEnvironmentVariableIsEmpty("VOLHOST_QT_MESSAGES")) qInstallMessageHandler(QtMessages);
}

int Failed(const std::exception& error) {
  PrintError(error.what());
  return dynamic_cast<const host::CommitOutcomeUnknownError*>(&error) ? kExitCommitUnknown
                                                                      : kExitError;
}

int BadCommandLine(const std::string& message, const std::string& command) {
  PrintError(message + " (see '" + kProgram + " help" + (command.empty() ? "" : " " + command) +
             "')");
  return kExitBadCommandLine;
}

}  // namespace volhost
