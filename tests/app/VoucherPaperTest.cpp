// volhost voucher --pdf FILE --paper NAME: the printed page on A4 landscape or on the usual
// voucher paper.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>

#include "support/VolhostProcess.h"

namespace {

using testsupport::RunVolhost;

// Runs pdfinfo on the file and cuts out its page size line, from the label up to the line break.
// Without such a line it returns all that pdfinfo wrote to standard output, so a failed comparison
// shows that text instead of a size.
std::string PageSize(const std::string& pdf) {
  QProcess info;
  info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")),
             {QString::fromStdString(pdf)});
  info.waitForFinished(30000);
  const std::string text = info.readAllStandardOutput().toStdString();
  const std::size_t at = text.find("Page size:");
  return at == std::string::npos ? text : text.substr(at, text.find('\n', at) - at);
}

TEST(VoucherPaper, ThePdfIsOnThePaperNamed) {
  QTemporaryDir folder;
  const std::string db = folder.filePath("demo.sqlite").toStdString();
  const std::string pdf = folder.filePath("voucher.pdf").toStdString();
  ASSERT_EQ(RunVolhost({"init", "--db", db, "--demo"}).exitCode, 0);
  // An empty list leaves --paper out and so tests the default. The sizes are matched with
  // pdfinfo's own spacing and its "(A4)" label.
  const struct {
    std::vector<std::string> paper;
    const char* size;
  } cases[] = {
      {{}, "Page size:       842 x 595 pts (A4)"},
      {{"--paper", "a4"}, "Page size:       842 x 595 pts (A4)"},
      {{"--paper", "voucher"}, "Page size:       683 x 397 pts"},
      {{"--paper", "Voucher"}, "Page size:       683 x 397 pts"},
  };
  // All runs write to the same path, so the 683 x 397 cases also show that a new page replaces the
  // A4 one left there.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"voucher", "--db", db, "01-20041200000001", "--pdf", pdf};
    args.insert(args.end(), c.paper.begin(), c.paper.end());
    const auto result = RunVolhost(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(PageSize(pdf), c.size);
  }
  const auto unknown =
      RunVolhost({"voucher", "--db", db, "01-20041200000001", "--pdf", pdf, "--paper", "b5"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("--paper takes a4 or voucher, got 'b5'"), std::string::npos)
      << unknown.err;
  // --paper without --pdf is refused, even with a name that is valid.
  const auto alone = RunVolhost({"voucher", "--db", db, "01-20041200000001", "--paper", "a4"});
  EXPECT_EQ(alone.exitCode, 2);
  EXPECT_EQ(alone.out, "") << "nothing is printed for a command line that cannot be run";
}

}  // namespace
