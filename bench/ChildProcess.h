#pragma once
// Runs a program as a child process and measures it as a whole: wall time from the start to
// the end of the process, and its peak resident memory.
//
// A child's peak memory as the system reports it includes what its parent held when it forked,
// so children are not forked from the benchmark itself, which holds ledgers' caches: a small
// process, started before anything else, starts them and reports back.
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
  int exitCode = -1;  // -1 when it did not end normally
  double seconds = 0;
  long peakKiB = 0;       // the child's maximum resident set size
  double cpuSeconds = 0;  // its processor time, user and system
};

// Starts the process that starts the children. Call first thing in main(), before the
// benchmark grows.
void StartLauncher();

// Runs `program` with `args`; standard output and standard error go to `outputFile`.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const std::string& outputFile);

}  // namespace bench
