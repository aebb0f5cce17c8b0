/*
 * Runs commands through a helper process and measures each one. StartLauncher forks the helper and
 * keeps one end of each of two pipes in file-level variables. RunChild sends a request down one
 * pipe as length-prefixed texts, Serve reads it and Launch forks, executes and waits, and the
 * result comes back on the other pipe. Requests and replies carry no identifier and are matched by
 * order alone, so calls to RunChild must not overlap.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace bench {

namespace {

int requests = -1;  // the launcher reads requests here
int replies = -1;   // and writes its answers here

// A pipe may accept only part of the data, so this loops until all of it is written. A size of
// zero succeeds without a write.
bool WriteAll(int fd, const void* data, std::size_t size) {
  auto p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// End of file before `size` bytes counts as failure, which is how each side notices that the other
// has gone.
bool ReadAll(int fd, void* data, std::size_t size) {
  auto p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The length goes first as four bytes in native order, so "12" travels as the number 2 and then
// two characters.
bool WriteText(int fd, const std::string& text) {
  const std::uint32_t size = static_cast<std::uint32_t>(text.size());
  return WriteAll(fd, &size, sizeof size) && WriteAll(fd, text.data(), text.size());
}

bool ReadText(int fd, std::string& text) {
  std::uint32_t size = 0;
  if (!ReadAll(fd, &size, sizeof size)) return false;
  text.resize(size);
  return ReadAll(fd, text.data(), size);
}

ChildRun Launch(const std::vector<std::string>& command, const std::string& outputFile) {
  std::vector<char*> argv;
  for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  // The default result has exit code -1, the same as for a child killed by a signal.
  if (pid < 0) return {};
  if (pid == 0) {
    const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      close(out);
    }
    // execv does not search PATH, so the program must be given as a path.
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child, not a total over all children so far.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  ChildRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakKiB = usage.ru_maxrss;
  // Microseconds are added before dividing: 1.7 s user and 0.6 s system give 1 + 1300000 / 1e6 =
  // 2.3.
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return run;
}

// The launcher's loop: a request is the output file, the number of words and the words.
[[noreturn]] void Serve(int in, int out) {
  for (;;) {
    std::string outputFile, countText;
    if (!ReadText(in, outputFile) || !ReadText(in, countText)) _exit(0);
    std::vector<std::string> command(std::stoul(countText));
    for (auto& word : command)
      if (!ReadText(in, word)) _exit(0);
    const ChildRun run = Launch(command, outputFile);
    // The struct crosses as raw bytes, which works because it holds only plain numbers and both
    // ends run the same program.
    if (!WriteAll(out, &run, sizeof run)) _exit(0);
  }
}

}  // namespace

void StartLauncher() {
  int toLauncher[2], fromLauncher[2];
  if (pipe(toLauncher) != 0 || pipe(fromLauncher) != 0)
    throw std::runtime_error("cannot make the launcher's pipes");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start the launcher");
  if (pid == 0) {
    // While the launcher held this write end itself, its reads would never see end of file and it
    // would outlive the benchmark.
    close(toLauncher[1]);
    close(fromLauncher[0]);
    Serve(toLauncher[0], fromLauncher[1]);
  }
  close(toLauncher[0]);
  close(fromLauncher[1]);
  requests = toLauncher[1];
  replies = fromLauncher[0];
}

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const std::string& outputFile) {
  if (requests < 0) StartLauncher();
  // The count includes the program, so two arguments send "3".
  bool sent = WriteText(requests, outputFile) &&
              WriteText(requests, std::to_string(args.size() + 1)) && WriteText(requests, program);
  for (const auto& a : args) sent = sent && WriteText(requests, a);
  ChildRun run;
  if (!sent || !ReadAll(replies, &run, sizeof run))
    throw std::runtime_error("the launcher is gone");
  return run;
}

}  // namespace bench
