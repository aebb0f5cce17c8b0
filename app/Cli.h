#pragma once
// The volhost command line: every command, the help and the version, parse errors in the
// program's one style, and the run of the command chosen.
namespace volhost {

// Returns the exit status. `argc` and `argv` are the process's.
int RunCommandLine(int& argc, char** argv);

}  // namespace volhost
