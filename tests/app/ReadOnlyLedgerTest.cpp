// Reading commands leave a ledger byte for byte as it was, in a folder the user may only read
// too, and never change its journal mode; writing commands refuse such a ledger before any
// work. A ledger made by another tool keeps its rollback journal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

#include "sql/SqliteGateway.h"
#include "support/VolhostProcess.h"

namespace {

using testsupport::ProcessResult;

QByteArray Bytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file format's read and write versions: 1 the rollback journal, 2 WAL.
int JournalFormat(const std::string& path) { return Bytes(path).at(18); }

class ReadOnlyLedger : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    db = folder.filePath("ledger.sqlite").toStdString();
    ASSERT_EQ(testsupport::RunVolhost({"init", "--db", db, "--demo"}).exitCode, 0);
    if (!GetParam()) {  // as another tool leaves a ledger: with the rollback journal
      sqldb::OpenSqliteGateway(db)->execute("PRAGMA journal_mode=DELETE");
      ASSERT_EQ(JournalFormat(db), 1);
    }
  }
  void TearDown() override {
    std::filesystem::permissions(folder.path().toStdString(), std::filesystem::perms::owner_all);
  }
  QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }

  // What the reading commands print.
  std::vector<ProcessResult> Read(const std::vector<std::string>& launcher = {}) {
    std::vector<ProcessResult> results;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"voucher", "--db", db, "01-20041200000001"},
          std::vector<std::string>{"vouchers", "--db", db, "--json"},
          std::vector<std::string>{"params", "--db", db, "7:CFA005"}})
      results.push_back(testsupport::RunVolhostThrough(launcher, args));
    return results;
  }
  QTemporaryDir folder;
  std::string db;
};

TEST_P(ReadOnlyLedger, ReadingChangesNoByteAndWritingKeepsTheJournal) {
  const QByteArray before = Bytes(db);
  const QStringList files = Files();
  for (const auto& result : Read()) EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Bytes(db), before);
  if (GetParam()) {
    // A reader of a WAL ledger makes its index (-shm) and an empty log, which it may not
    // remove; the next writer does.
    EXPECT_EQ(Files(), (QStringList{"ledger.sqlite", "ledger.sqlite-shm", "ledger.sqlite-wal"}));
    EXPECT_EQ(Bytes(db + "-wal").size(), 0);
  } else {
    EXPECT_EQ(Files(), files);
  }

  const auto run =
      testsupport::RunVolhost({"run", "VOLDA28", "--db", db, "--receive", "_Parent=CLI",
                               "--receive", "_ParamValue1=20041231", "--headless"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(JournalFormat(db), GetParam() ? 2 : 1);
}

TEST_P(ReadOnlyLedger, AFolderTheUserMayOnlyReadIsReadAndNotWritten) {
  // Permission bits do not bind the superuser: as root, volhost runs as nobody.
  std::vector<std::string> launcher;
  if (geteuid() == 0) {
    if (!std::filesystem::exists("/usr/bin/setpriv"))
      GTEST_SKIP() << "running as root, whom file permissions do not bind, and without setpriv "
                      "to run volhost as another user";
    launcher = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  const auto writable = Read();
  namespace fs = std::filesystem;
  fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder.path().toStdString(), fs::perms::owner_read | fs::perms::owner_exec |
                                                   fs::perms::group_read | fs::perms::group_exec |
                                                   fs::perms::others_read | fs::perms::others_exec);
  const QByteArray before = Bytes(db);
  const QStringList files = Files();

  const auto readOnly = Read(launcher);
  for (std::size_t k = 0; k < readOnly.size(); ++k) {
    EXPECT_EQ(readOnly[k].exitCode, 0) << readOnly[k].err;
    EXPECT_EQ(readOnly[k].out, writable[k].out);
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"run", "VOLDA28", "--db", db, "--receive", "_Parent=CLI",
                                 "--receive", "_ParamValue1=20041231", "--headless"},
        std::vector<std::string>{"post", "--db", db, "--period", "200412"},
        std::vector<std::string>{"params", "--db", db, "7:CFA003=11"}}) {
    const auto refused = testsupport::RunVolhostThrough(launcher, args);
    EXPECT_EQ(refused.exitCode, 1) << args[0];
    // Said at once, before the plug-in or anything else ran; a run adds its outcome.
    const std::string why = "The ledger " + db + " cannot be written: the file: Permission denied";
    EXPECT_EQ(refused.err,
              "volhost: error: " + why + "\n" + (args[0] == "run" ? "failed: " + why + "\n" : ""));
  }
  EXPECT_EQ(Bytes(db), before);
  EXPECT_EQ(Files(), files);
}

INSTANTIATE_TEST_SUITE_P(Journals, ReadOnlyLedger, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Wal" : "RollbackJournal"; });

}  // namespace
