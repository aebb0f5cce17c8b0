#pragma once
// A print service of the test's own: CUPS (cupsd) started on a socket in a folder of its own, as
// an unprivileged user (the test's, or nobody when the test runs as root), with one printer,
// the default, that uses the CUPS-PDF driver (printer-driver-cups-pdf). CUPS-PDF's own backend
// runs only as root, so the printer's output goes to a file: the PostScript that the driver's
// filters make of a job. The service keeps each job's document as it received it.
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace testsupport {

class CupsPrintService {
 public:
  // Starts the service; Problem() says what kept it from starting.
  CupsPrintService();
  ~CupsPrintService();
  CupsPrintService(const CupsPrintService&) = delete;
  CupsPrintService& operator=(const CupsPrintService&) = delete;

  bool Ready() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  static constexpr const char* kPrinter = "VoucherPDF";

  struct Job {
    std::string document;  // the file the service received (a program's PDF)
    std::string output;    // what the printer made of it, turned into PDF for reading
    std::string error;     // empty when the job was printed
  };
  // Waits for the `number`-th job (from 1) to be printed.
  Job WaitForJob(int number, int timeoutMs = 30000);

 private:
  std::string Run(const QString& program, const QStringList& args, int* exitCode = nullptr);
  std::string Path(const char* name) const;

  QTemporaryDir folder_;
  std::string problem_;
  qint64 pid_ = 0;
  bool asNobody_ = false;
};

}  // namespace testsupport
