/*
 * Starts a program with posix_spawn and follows its life by polling waitpid. Wait is the one place
 * that reaps the process and records how it ended; Kill and the destructor both go through it.
 * Once ended_ is set the pid is neither waited for nor signalled again, since the system may give
 * it to another process.
 */
#include "Child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/VolhostProcess.h"

extern char** environ;

namespace reliability {

Child::Child(const std::vector<std::string>& args, const std::string& logFile) : logFile_(logFile) {
  const std::string program = testsupport::VolhostPath();
  std::vector<char*> argv;
  // The array borrows the characters of `program` and `args`, which both outlive the spawn call.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order added, so standard error joins the log only after standard
  // output has been opened on it.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + program);
}

Child::~Child() {
  if (!ended_) {
    Kill();
    Wait(10000);
  }
}

bool Child::Wait(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!ended_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      ended_ = true;
      exited_ = WIFEXITED(status);
      exitCode_ = exited_ ? WEXITSTATUS(status) : -1;
      break;
    }
    // Tested after waitpid, so a timeout of 0 still polls once.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return ended_;
}

bool Child::Kill() {
  if (ended_ || Wait(0)) return false;
  kill(pid_, SIGKILL);
  Wait(10000);
  // A child that finished between the poll and the signal was reaped with exited_ set, and so
  // counts as not killed.
  return !exited_;
}

std::string Child::Log() const {
  std::ifstream in(logFile_);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> UnattendedRun(const std::string& ledger, const std::string& date,
                                       const std::string& parent) {
  return {"run",       "VOLDA28",           "--db",      ledger,
          "--receive", "_Parent=" + parent, "--receive", "_ParamValue1=" + date,
          "--headless"};
}

}  // namespace reliability
