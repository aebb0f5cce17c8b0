// volhost copy between a ledger file and a PostgreSQL server, both ways: the server's ledger
// and the file made back from it hold what the first file holds; a server that holds a ledger
// is replaced only with --force; a copy that fails leaves the server as it was.
#include <gtest/gtest.h>

#include "postgres/PostgresFixture.h"
#include "support/LedgerContents.h"
#include "support/VolhostProcess.h"

namespace pgtest {
namespace {

using testsupport::LedgerContents;
using testsupport::RunVolhost;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class ServerCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    VOLDA_REQUIRE_POSTGRES();
    dir_ = std::filesystem::temp_directory_path() / ("volpgcopy_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    demo_ = (dir_ / "demo.sqlite").string();
    ASSERT_EQ(RunVolhost({"init", "--db", demo_, "--demo"}).exitCode, 0);
    database_.emplace();
  }
  void TearDown() override {
    database_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string FileContents(const std::string& file) {
    auto gateway = sqldb::OpenSqliteGateway(file);
    return LedgerContents(*gateway);
  }
  std::string ServerContents() {
    auto gateway = database_->Open();
    return LedgerContents(*gateway);
  }

  std::filesystem::path dir_;
  std::string demo_;
  std::optional<testsupport::PostgresDatabase> database_;
};

TEST_F(ServerCopy, AFileGoesToTheServerAndBack) {
  const std::string server = database_->connectionString();
  auto there = RunVolhost({"copy", "--db", demo_, "--to-odbc", server});
  ASSERT_EQ(there.exitCode, 0) << there.err;
  EXPECT_TRUE(Contains(there.out, " rows in 9 tables")) << there.out;
  EXPECT_EQ(ServerContents(), FileContents(demo_));

  const std::string back = (dir_ / "back.sqlite").string();
  auto home = RunVolhost({"copy", "--odbc", server, "--to-db", back});
  ASSERT_EQ(home.exitCode, 0) << home.err;
  EXPECT_EQ(FileContents(back), FileContents(demo_));

  // The server's ledger is kept unless forced.
  ASSERT_EQ(RunVolhost({"post", "--odbc", server, "--period", "200412"}).exitCode, 0);
  const std::string posted = ServerContents();
  auto again = RunVolhost({"copy", "--db", demo_, "--to-odbc", server});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_TRUE(Contains(again.err, "(use --force)")) << again.err;
  EXPECT_EQ(ServerContents(), posted);
  auto forced = RunVolhost({"copy", "--db", demo_, "--to-odbc", server, "--force"});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(ServerContents(), FileContents(demo_));
}

// A value that the server's column cannot take: the error names it, and the server holds
// nothing of the copy, its tables included.
TEST_F(ServerCopy, ACopyThatFailsLeavesTheServerAsItWas) {
  {
    auto gateway = sqldb::OpenSqliteGateway(demo_);
    gateway->execute("update KJSNDA set NDA004 = 'x' where NDA002 = '20041200000002'");
  }
  auto failed = RunVolhost({"copy", "--db", demo_, "--to-odbc", database_->connectionString()});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_TRUE(Contains(failed.err, "KJSNDA.NDA004")) << failed.err;
  auto gateway = database_->Open();
  EXPECT_FALSE(gateway->hasTable("KJSNDA"));
  EXPECT_FALSE(gateway->hasTable("KJSNBA"));
}

}  // namespace
}  // namespace pgtest
