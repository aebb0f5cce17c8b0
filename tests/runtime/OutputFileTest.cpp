// Output files never take a ledger's place and are never left half-written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/Errors.h"
#include "runtime/OutputFile.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own holding a ledger. A few words of text serve as the ledger, so
// a change to it is easy to see.
class OutputFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    dir = folder.path().toStdString();
    ledger = dir + "/ledger.sqlite";
    Write(ledger, "the ledger");
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as empty text, the same as an empty file.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The names in the folder, the ledger's own aside.
  std::vector<std::string> Others() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path() != ledger) names.push_back(entry.path().filename().string());
    // A directory is iterated in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  QTemporaryDir folder;
  std::string dir;
  std::string ledger;
};

TEST_F(OutputFile, TheLedgerAndItsJournalFilesAreRefusedByAnyName) {
  // The -wal file has to exist so that a hard link to it can be made. No -shm or -journal file is
  // created: those must be refused by name alone.
  Write(ledger + "-wal", "");
  fs::create_directory(dir + "/sub");
  fs::create_symlink(ledger, dir + "/link.pdf");
  // A relative target is resolved from the link's own folder, so this leads to the ledger's -shm
  // name although nothing is there yet.
  fs::create_symlink("ledger.sqlite-shm", dir + "/dangling-to-shm.pdf");
  // A hard link has a path of its own that no resolving of links leads back to the ledger; only
  // the identity of the file gives it away.
  fs::create_hard_link(ledger, dir + "/hard.pdf");
  fs::create_hard_link(ledger + "-wal", dir + "/hard-wal.pdf");
  fs::create_symlink(dir, dir + "/again");
  // Relative to the working directory of the test process, which is not changed in between.
  const std::string relative = fs::relative(ledger).string();
  const std::string refused[] = {
      ledger,
      relative,
      dir + "/sub/../ledger.sqlite",
      dir + "/./ledger.sqlite",
      dir + "/again/ledger.sqlite",
      dir + "/link.pdf",
      dir + "/hard.pdf",
      ledger + "-wal",
      ledger + "-shm",
      ledger + "-journal",
      dir + "/again/ledger.sqlite-journal",
      dir + "/dangling-to-shm.pdf",
      dir + "/hard-wal.pdf",
  };
  for (const std::string& output : refused) {
    EXPECT_THROW(runtime::RefuseLedgerAsOutput(output, {ledger}), host::HostError) << output;
    // The ledger as a relative name refuses the same.
    EXPECT_THROW(runtime::RefuseLedgerAsOutput(output, {relative}), host::HostError) << output;
  }
  // Near misses that must stay allowed: a name that merely begins like the ledger's or its
  // journal's, and the ledger's file name in another folder.
  for (const std::string& output :
       {dir + "/voucher.pdf", ledger + ".pdf", ledger + "-wal2", dir + "/sub/ledger.sqlite"})
    EXPECT_NO_THROW(runtime::RefuseLedgerAsOutput(output, {ledger})) << output;
}

TEST_F(OutputFile, TheLedgerReachedThroughALinkIsRefusedUnderItsOwnNames) {
  fs::create_symlink(ledger, dir + "/other-name.sqlite");
  // The ledger is given by its link, yet both the real file with its journal name and the journal
  // name beside the link are refused.
  for (const std::string& output : {ledger, ledger + "-wal", dir + "/other-name.sqlite-wal"})
    EXPECT_THROW(runtime::RefuseLedgerAsOutput(output, {dir + "/other-name.sqlite"}),
                 host::HostError)
        << output;
}

TEST_F(OutputFile, AFileIsReplacedWholeOrNotAtAll) {
  const std::string output = dir + "/voucher.pdf";
  Write(output, "old");
  ::chmod(output.c_str(), 0640);
  // The writer fails after half its output. That half went to the temporary path, so the old file
  // is untouched and the temporary one has to be removed.
  EXPECT_THROW(runtime::WriteOutputFile(output, "the PDF file",
                                        [](const std::string& temporary) {
                                          Write(temporary, "half");
                                          throw host::HostError("the printer failed");
                                        }),
               host::HostError);
  EXPECT_EQ(Read(output), "old");
  EXPECT_EQ(Others(), std::vector<std::string>{"voucher.pdf"}) << "no temporary file is left";

  std::string written;
  runtime::WriteOutputFile(output, "the PDF file", [&](const std::string& temporary) {
    // A rename replaces a file in one step only within one file system, which a place in the same
    // folder provides.
    EXPECT_EQ(fs::path(temporary).parent_path(), fs::path(output).parent_path()) << "beside it";
    EXPECT_EQ(Read(output), "old") << "the old file stays while the new one is written";
    Write(temporary, "new");
    written = temporary;
  });
  EXPECT_EQ(Read(output), "new");
  // The path the writer was given is gone once the new text stands under the output's name.
  EXPECT_FALSE(fs::exists(written));
  EXPECT_EQ(Others(), std::vector<std::string>{"voucher.pdf"});
  struct stat mode {};
  ASSERT_EQ(::stat(output.c_str(), &mode), 0);
  // The mask drops the file type bits. 0640 was set on the old file above, so a new file with
  // default permissions would normally fail here.
  EXPECT_EQ(mode.st_mode & 0777, 0640u) << "the replaced file's permissions are kept";
}

TEST_F(OutputFile, ALinkKeepsPointingAtTheFileItNames) {
  Write(dir + "/target.pdf", "old");
  fs::create_symlink("target.pdf", dir + "/link.pdf");
  // Replacing the link itself would leave target.pdf with the old text and turn link.pdf into a
  // regular file; both are checked.
  runtime::WriteOutputFile(dir + "/link.pdf", "the PDF file",
                           [](const std::string& temporary) { Write(temporary, "new"); });
  EXPECT_TRUE(fs::is_symlink(dir + "/link.pdf"));
  EXPECT_EQ(Read(dir + "/target.pdf"), "new");
}

TEST_F(OutputFile, KeptLedgersAreNeverWrittenAndFoldersAreRefused) {
  // WriteOutputFile takes no list of ledgers, so the ledger has to be registered here before the
  // first attempt to write.
  runtime::KeepFromOutput(ledger);
  bool called = false;
  const auto write = [&called](const std::string&) { called = true; };
  EXPECT_THROW(runtime::WriteOutputFile(ledger, "the PDF file", write), host::HostError);
  EXPECT_THROW(runtime::WriteOutputFile(ledger + "-shm", "the PDF file", write), host::HostError);
  EXPECT_THROW(runtime::WriteOutputFile(dir, "the PDF file", write), host::HostError);
  EXPECT_THROW(runtime::WriteOutputFile(dir + "/no/such/folder.pdf", "the PDF file", write),
               host::HostError);
  // Each refusal comes before the writer runs: for the ledger, its -shm name, a folder as output,
  // and a path whose folder does not exist.
  EXPECT_FALSE(called);
  EXPECT_EQ(Read(ledger), "the ledger");
}

}  // namespace
