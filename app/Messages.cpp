#include "Messages.h"

#include <iostream>

namespace volhost {

void PrintError(const std::string& message) {
  std::cerr << kProgram << ": error: " << message << std::endl;
}

void PrintWarning(const std::string& message) {
  std::cerr << kProgram << ": warning: " << message << std::endl;
}

int Failed(const std::exception& error) {
  PrintError(error.what());
  return kExitError;
}

int BadCommandLine(const std::string& message, const std::string& command) {
  PrintError(message + " (see '" + kProgram + " help" + (command.empty() ? "" : " " + command) +
             "')");
  return kExitBadCommandLine;
}

}  // namespace volhost
