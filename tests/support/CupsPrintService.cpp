/*
 * Runs a private cupsd for a test and turns its printer's output into PDF. The constructor looks
 * for the tools, writes the configuration, starts the daemon, waits for its socket and adds the
 * printer; a step that fails leaves its reason in `problem_`. Clients in the test's process find
 * the service through CUPS_SERVER. WaitForJob polls until a job is completed and converts what it
 * printed. Jobs share one output file, so wait for each before printing the next.
 */
#include "support/CupsPrintService.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cstdlib>

namespace testsupport {

namespace {

// Used as user and group id in the chown calls; it must agree with the numbers in the setpriv
// options below.
constexpr uid_t kNobody = 65534;

// The driver of printer-driver-cups-pdf.
constexpr const char* kDrivers[] = {"/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd",
                                    "/usr/share/cups/model/CUPS-PDF_opt.ppd"};

// PATH is tried first, then the sbin folders, which an ordinary user's PATH often lacks. The
// result is empty when neither has the program.
QString Find(const char* program) {
  QString found = QStandardPaths::findExecutable(QString::fromLatin1(program));
  if (found.isEmpty())
    found = QStandardPaths::findExecutable(QString::fromLatin1(program),
                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
  return found;
}

bool Write(const std::string& path, const std::string& text) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::WriteOnly) &&
         file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

}  // namespace

CupsPrintService::CupsPrintService() : folder_(QDir::tempPath() + "/volda-cups-XXXXXX") {
  const QString cupsd = Find("cupsd"), lpadmin = Find("lpadmin");
  std::string driver;
  // There is no break, so the last path that exists wins when both do.
  for (const char* path : kDrivers)
    if (QFileInfo::exists(QString::fromLatin1(path))) driver = path;
  if (cupsd.isEmpty() || lpadmin.isEmpty() || Find("lpstat").isEmpty() ||
      Find("ps2pdf").isEmpty()) {
    problem_ =
        "cupsd, lpadmin, lpstat or ps2pdf is missing: install cups, cups-client and "
        "ghostscript (scripts/install-packages.sh)";
    return;
  }
  if (driver.empty()) {
    problem_ = "the CUPS-PDF driver is missing: install printer-driver-cups-pdf";
    return;
  }
  if (!folder_.isValid()) {
    problem_ = "no temporary folder for the print service";
    return;
  }
  for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "log", "out"})
    QDir(folder_.path()).mkdir(QString::fromLatin1(sub));
  const std::string root = folder_.path().toStdString();
  const std::string socket = Path("cups.sock");
  // The socket is the only address listened on. No authentication is asked for, so lpadmin can add
  // the printer without a password.
  Write(Path("etc/cupsd.conf"),
        "Listen " + socket +
            "\n"
            "LogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
            // A job that fails is ended; the printer stays for the next one.
            "ErrorPolicy abort-job\n"
            // The document of every job stays in the spool, as the service received it.
            "PreserveJobFiles Yes\nPreserveJobHistory Yes\n"
            "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
            "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n");
  // These paths all lie below the temporary folder because an unprivileged cupsd cannot write to
  // the system's own. FileDevice must be on, or CUPS refuses the printer's file: address.
  Write(Path("etc/cups-files.conf"),
        "ServerRoot " + root + "/etc\nRequestRoot " + root + "/spool\nTempDir " + root +
            "/tmp\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nAccessLog " + root +
            "/log/access_log\nErrorLog " + root + "/log/error_log\nPageLog " + root +
            "/log/page_log\nPrintcap " + root + "/printcap\nFileDevice Yes\n");

  // Never as root: as the test's user, or as nobody for a test that runs as root.
  asNobody_ = geteuid() == 0;
  // With -f cupsd stays in the foreground, so `pid_` is the daemon itself. If it forked into the
  // background, the destructor would signal a process that has already ended.
  QStringList arguments = {QStringLiteral("-f"), QStringLiteral("-c"),
                           QString::fromStdString(Path("etc/cupsd.conf")), QStringLiteral("-s"),
                           QString::fromStdString(Path("etc/cups-files.conf"))};
  QString program = cupsd;
  if (asNobody_) {
    const QString setpriv = Find("setpriv");
    if (setpriv.isEmpty()) {
      problem_ = "setpriv is missing (util-linux): cupsd is not started as root";
      return;
    }
    // QTemporaryDir makes the folder for its owner alone. It goes to nobody, and 0755 still lets
    // other users enter it.
    if (chmod(root.c_str(), 0755) != 0 || chown(root.c_str(), kNobody, kNobody) != 0) {
      problem_ = "cannot hand the print service's folder to nobody";
      return;
    }
    // The subfolders and configuration files were made by root, so each needs its owner changed
    // too.
    QDirIterator files(folder_.path(), QDir::AllEntries | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const std::string path = files.next().toStdString();
      if (chown(path.c_str(), kNobody, kNobody) != 0) problem_ = "cannot chown " + path;
    }
    if (!problem_.empty()) return;
    // Prepending builds the command backwards: setpriv --reuid --regid --clear-groups cupsd -f and
    // so on. setpriv replaces itself with cupsd, so the process id stays valid.
    arguments.prepend(cupsd);
    arguments.prepend(QStringLiteral("--clear-groups"));
    arguments.prepend(QStringLiteral("--regid=65534"));
    arguments.prepend(QStringLiteral("--reuid=65534"));
    program = setpriv;
  }
  if (!QProcess::startDetached(program, arguments, folder_.path(), &pid_)) {
    problem_ = "cupsd did not start";
    return;
  }
  QElapsedTimer started;
  started.start();
  // A successful start only means that the program was launched; the socket shows that cupsd got
  // as far as listening.
  while (!QFileInfo::exists(QString::fromStdString(socket)) && started.elapsed() < 10000)
    QThread::msleep(50);
  if (!QFileInfo::exists(QString::fromStdString(socket))) {
    problem_ = "cupsd made no socket in 10 s; its log: " + Path("log/error_log");
    return;
  }
  // The client library reads CUPS_SERVER once: tell it again if a print dialog ran before.
  setenv("CUPS_SERVER", socket.c_str(), 1);
  // RTLD_NOLOAD gives a handle only if the library is already in this process; if it is not, the
  // variable set above is enough.
  if (void* cups = dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD)) {
    using SetServer = void (*)(const char*);
    if (auto set = reinterpret_cast<SetServer>(dlsym(cups, "cupsSetServer"))) set(socket.c_str());
    dlclose(cups);
  }

  int status = 0;
  // lpadmin inherits CUPS_SERVER, so this must come after setenv. -E after -p enables the printer
  // and lets it accept jobs; before -p it would ask for encryption.
  const std::string added =
      Run(lpadmin,
          {QStringLiteral("-p"), QString::fromLatin1(kPrinter), QStringLiteral("-E"),
           QStringLiteral("-v"), QString::fromStdString("file://" + Path("out/job.ps")),
           QStringLiteral("-P"), QString::fromStdString(driver)},
          &status);
  if (status == 0) Run(lpadmin, {QStringLiteral("-d"), QString::fromLatin1(kPrinter)}, &status);
  if (status != 0) problem_ = "lpadmin could not add the printer: " + added;
}

CupsPrintService::~CupsPrintService() {
  // `pid_` stays 0 when nothing was started, and kill with 0 would signal the test's own process
  // group.
  if (pid_ > 0) kill(static_cast<pid_t>(pid_), SIGTERM);
  // Signal 0 only asks whether the process exists. The wait lasts at most 50 times 20 ms, one
  // second, and gives cupsd time to end before `folder_` is removed after this body.
  for (int i = 0; i < 50 && pid_ > 0 && kill(static_cast<pid_t>(pid_), 0) == 0; ++i)
    QThread::msleep(20);
}

std::string CupsPrintService::Path(const char* name) const {
  return QDir(folder_.path()).filePath(QString::fromLatin1(name)).toStdString();
}

// Error output is merged into the returned text, so it can go into a problem message. A program
// that crashes gives the exit code -1.
std::string CupsPrintService::Run(const QString& program, const QStringList& args, int* exitCode) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, args);
  process.waitForFinished(30000);
  if (exitCode) *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return process.readAll().toStdString();
}

CupsPrintService::Job CupsPrintService::WaitForJob(int number, int timeoutMs) {
  Job job;
  const QString lpstat = Find("lpstat");
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    const std::string done = Run(lpstat, {QStringLiteral("-W"), QStringLiteral("completed"),
                                          QStringLiteral("-o"), QString::fromLatin1(kPrinter)});
    // The trailing space keeps job 1 from matching "VoucherPDF-10".
    if (done.find(std::string(kPrinter) + "-" + std::to_string(number) + " ") != std::string::npos)
      break;
    if (waited.elapsed() > timeoutMs) {
      job.error = "job " + std::to_string(number) +
                  " was not printed in time; the log: " + Path("log/error_log");
      return job;
    }
    QThread::msleep(100);
  }
  char document[32];
  // Job 7 gives spool/d00007-001, the name CUPS uses for the first document of a job.
  std::snprintf(document, sizeof document, "spool/d%05d-001", number);
  job.document = Path(document);
  const std::string printed = Path("out/job.ps");
  // The size is 0 for a missing file as well as for an empty one.
  if (QFileInfo(QString::fromStdString(printed)).size() == 0) {
    job.error = "the printer made nothing of job " + std::to_string(number) +
                "; the log: " + Path("log/error_log");
    return job;
  }
  job.output = Path("out/job.pdf");
  // A PDF left by an earlier job must not pass for this one's, so a caller has to read `output`
  // before waiting for another job.
  QFile::remove(QString::fromStdString(job.output));
  int status = 0;
  const std::string converted =
      Run(Find("ps2pdf"), {QString::fromStdString(printed), QString::fromStdString(job.output)},
          &status);
  if (status != 0) job.error = "ps2pdf: " + converted;
  // Removed even when the conversion failed, so that the size check for the next job does not see
  // this job's output.
  QFile::remove(QString::fromStdString(printed));
  return job;
}

}  // namespace testsupport
