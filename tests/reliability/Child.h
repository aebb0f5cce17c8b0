#pragma once
// A volhost run as a child process that can be waited for or killed at any moment, safe to use
// from several threads at once (no Qt objects).
#include <sys/types.h>

#include <string>
#include <vector>

namespace reliability {

class Child {
 public:
  // Starts volhost with `args`; its standard output and error go to `logFile`.
  Child(const std::vector<std::string>& args, const std::string& logFile);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Waits at most `timeoutMs` for the end; true when it has ended.
  bool Wait(int timeoutMs);
  // Ends it at once with SIGKILL; true when it was still running.
  bool Kill();

  bool exited() const { return exited_; }  // ended by itself
  int exitCode() const { return exitCode_; }
  // What it printed.
  std::string Log() const;

 private:
  pid_t pid_ = -1;
  std::string logFile_;
  bool ended_ = false;
  bool exited_ = false;
  int exitCode_ = -1;
};

// The arguments of an unattended run of the carry-forward on `ledger` for `date`.
std::vector<std::string> UnattendedRun(const std::string& ledger, const std::string& date,
                                       const std::string& parent);

}  // namespace reliability
