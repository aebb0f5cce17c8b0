// volhost copy between ledger files, as a user runs it: the copy holds what its source holds,
// a ledger is replaced only with --force and a file of another kind never, the ledger is never
// its own copy, and command lines that name no target or two are refused.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "sql/SqliteGateway.h"
#include "support/LedgerContents.h"
#include "support/VolhostProcess.h"

namespace {

using testsupport::RunVolhost;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Opens the file read-only, so that taking the contents for a comparison does not change the
// ledger.
std::string Contents(const std::string& file) {
  sqldb::SqliteOptions options;
  options.readOnly = true;
  auto gateway = sqldb::OpenSqliteGateway(file, options);
  return testsupport::LedgerContents(*gateway);
}

class CopyCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    demo = folder.filePath("demo.sqlite").toStdString();
    copy = folder.filePath("copy.sqlite").toStdString();
    // The source ledger is made by the program itself. The file named by copy does not exist until
    // a test makes it.
    ASSERT_EQ(RunVolhost({"init", "--db", demo, "--demo"}).exitCode, 0);
  }
  QTemporaryDir folder;
  std::string demo, copy;
};

TEST_F(CopyCommand, CopiesALedgerFileAndReplacesOnlyALedger) {
  auto made = RunVolhost({"copy", "--db", demo, "--to-db", copy});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_EQ(made.err, "");
  EXPECT_TRUE(Contains(made.out, "KJSNFA: 648 rows\n")) << made.out;
  EXPECT_TRUE(Contains(made.out, "copied " + demo + " to " + copy + ": ")) << made.out;
  EXPECT_EQ(Contents(copy), Contents(demo));

  auto again = RunVolhost({"copy", "--db", demo, "--to-db", copy});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_TRUE(Contains(again.err, "Ledger exists: " + copy + " (use --force)")) << again.err;
  // Posting is there to change the copy, so that the equality after --force comes from a real
  // replacement and not from the first copy.
  ASSERT_EQ(RunVolhost({"post", "--db", copy, "--period", "200412"}).exitCode, 0);
  auto forced = RunVolhost({"copy", "--db", demo, "--to-db", copy, "--force"});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(Contents(copy), Contents(demo));

  const std::string notes = folder.filePath("notes.txt").toStdString();
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // program starts.
  std::ofstream(notes) << "not a ledger\n";
  auto other = RunVolhost({"copy", "--db", demo, "--to-db", notes, "--force"});
  EXPECT_EQ(other.exitCode, 1);
  EXPECT_TRUE(Contains(other.err, "--force replaces only a ledger")) << other.err;
  // The refusal must also leave the file alone, so its first line is read back.
  std::ifstream in(notes);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "not a ledger");
}

// --force is given so that the refusal comes from source and target being one file, not from the
// target existing already.
TEST_F(CopyCommand, TheLedgerIsNeverItsOwnCopy) {
  const std::string before = Contents(demo);
  auto self = RunVolhost({"copy", "--db", demo, "--to-db", demo, "--force"});
  EXPECT_EQ(self.exitCode, 1);
  EXPECT_TRUE(Contains(self.err, "is the ledger")) << self.err;
  EXPECT_EQ(Contents(demo), before);
}

// Exit status 2 stands for a command line that is refused, where the failed copies above give 1.
TEST_F(CopyCommand, ACommandLineNamesOneTarget) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  // Spelling out Case in the elements gives the braced list a type the loop can deduce.
  for (const Case& c :
       {Case{{"copy", "--db", demo}, "--to-db FILE or --to-odbc CONNECTION is required"},
        Case{{"copy", "--db", demo, "--to-db", copy, "--to-odbc", "DSN=x"}, "--to-odbc"},
        Case{{"copy", "--to-db", copy}, "--db FILE or --odbc CONNECTION is required"},
        Case{{"copy", "--db", demo, "--to-db", ""}, "--to-db takes the name of the ledger file"},
        Case{{"copy", "--db", demo, "--to-db", copy, "--to-odbc-password-file", "p"},
             "--to-odbc"}}) {
    SCOPED_TRACE(c.said);
    auto result = RunVolhost(c.args);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_TRUE(Contains(result.err, c.said)) << result.err;
  }
  // Several of the refused lines name this file as target; none of them may have created it.
  EXPECT_FALSE(std::ifstream(copy).good());
}

}  // namespace
