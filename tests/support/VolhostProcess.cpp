/*
 * Starts a child process, waits for it within limits and hands back its output and exit code. A
 * run without a launcher is the launcher run with an empty list, so both share one body. A failed
 * start is reported in the result's error text.
 */
#include "support/VolhostProcess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace testsupport {

std::string VolhostPath() { return std::string(VOLHOST_TEST_BIN_DIR) + "/volhost"; }

ProcessResult RunVolhost(const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment, int timeoutMs) {
  return RunVolhostThrough({}, args, environment, timeoutMs);
}

ProcessResult RunVolhostThrough(const std::vector<std::string>& launcher,
                                const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& environment,
                                int timeoutMs) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : environment)
    env.insert(QString::fromStdString(name), QString::fromStdString(value));
  process.setProcessEnvironment(env);
  QStringList arguments;
  for (std::size_t k = 1; k < launcher.size(); ++k)
    arguments << QString::fromStdString(launcher[k]);
  // With a launcher, volhost's path becomes an argument: launcher {"env", "-i"} and args {"post"}
  // run env with -i, the path, post.
  if (!launcher.empty()) arguments << QString::fromStdString(VolhostPath());
  for (const auto& arg : args) arguments << QString::fromStdString(arg);
  process.start(QString::fromStdString(launcher.empty() ? VolhostPath() : launcher[0]), arguments);
  ProcessResult result;
  if (!process.waitForStarted(10000)) {
    result.err = "volhost did not start: " + process.errorString().toStdString();
    return result;
  }
  if (!process.waitForFinished(timeoutMs)) {
    // Past the limit the child is killed; the second wait collects its end, so output written
    // until then can still be read.
    process.kill();
    process.waitForFinished(5000);
  }
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  // A crashed or killed child leaves exitCode at -1.
  if (process.exitStatus() == QProcess::NormalExit) result.exitCode = process.exitCode();
  return result;
}

}  // namespace testsupport
