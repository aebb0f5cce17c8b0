#pragma once
// How volhost speaks on standard error, in one style: "volhost: error: …" and
// "volhost: warning: …"; and the exit statuses it ends with.
#include <stdexcept>
#include <string>

namespace volhost {

inline constexpr const char* kProgram = "volhost";

// Exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitError = 1;           // an error reached the host
inline constexpr int kExitBadCommandLine = 2;  // the command line cannot be run
inline constexpr int kExitMadeThenFailed = 3;  // the voucher was made, a later step failed
inline constexpr int kExitAlreadyCarried = 4;  // --once: the month is carried forward already
// The connection was lost during the commit and the server could not say whether it committed.
inline constexpr int kExitCommitUnknown = 5;

// A command line that cannot be run, found once it is parsed: the command's run raises it and
// volhost ends with kExitBadCommandLine.
class CommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void PrintError(const std::string& message);
void PrintWarning(const std::string& message);

// Keeps Qt's own warnings off standard error, unless VOLHOST_QT_MESSAGES is set; its
// critical and fatal messages are printed as errors.
void KeepQtQuiet();

// Prints the error and returns kExitError (kExitCommitUnknown for a commit of unknown outcome).
int Failed(const std::exception& error);
// Prints the error with a pointer to the help, and returns kExitBadCommandLine.
int BadCommandLine(const std::string& message, const std::string& command = "");

}  // namespace volhost
