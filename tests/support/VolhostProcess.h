#pragma once
// Runs the volhost executable of this build as a child process and collects what it printed.
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
  int exitCode = -1;  // -1 when the process did not finish normally
  std::string out;    // standard output
  std::string err;    // standard error
};

// The volhost binary of this build.
std::string VolhostPath();

// Runs volhost with `args`; `environment` adds to (or replaces in) the test's environment.
// Waits at most `timeoutMs` for it to finish.
ProcessResult RunVolhost(const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment = {},
                         int timeoutMs = 120000);

// The same, started through `launcher` (a program and its arguments, volhost's path and
// `args` following), as when a test runs it as another user.
ProcessResult RunVolhostThrough(const std::vector<std::string>& launcher,
                                const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& environment = {},
                                int timeoutMs = 120000);

}  // namespace testsupport
