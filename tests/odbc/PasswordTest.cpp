// The ODBC password, given in each of the three ways volhost takes it (in the connection
// string, in VOLHOST_ODBC_PASSWORD, in the --odbc-password-file), never appears in what
// volhost prints, in its errors or in the driver's trace, whether the commands work or fail.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/OdbcBackend.h"
#include "support/VolhostProcess.h"

namespace odbctest {
namespace {

namespace fs = std::filesystem;

// ';' and '}' make the connection string brace it; the test looks for its distinctive start.
const std::string kSecret = "Zq8-hush;w}rd";
const std::string kSecretStart = "Zq8-hush";

enum class Way { InConnectionString, InEnvironment, InFile };

struct WayCase {
  const char* name;
  Way way;
};

class PasswordWays : public ::testing::TestWithParam<WayCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("volpwd_" + std::to_string(::getpid()) + "_" + GetParam().name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The connection string to the ledger (the driver traces its statements to trace.log),
  // and where the password goes.
  std::string Connection(const std::string& database) const {
    std::string text = testsupport::OdbcConnectionStringFor(database, "TraceFile=" + Trace());
    if (GetParam().way == Way::InConnectionString) text += ";PWD={Zq8-hush;w}}rd}";
    return text;
  }
  std::vector<std::string> PasswordArgs() const {
    if (GetParam().way != Way::InFile) return {};
    const std::string file = (dir_ / "password").string();
    std::ofstream(file) << kSecret << "\n";
    return {"--odbc-password-file", file};
  }
  std::map<std::string, std::string> Environment() const {
    if (GetParam().way != Way::InEnvironment) return {};
    return {{"VOLHOST_ODBC_PASSWORD", kSecret}};
  }
  std::string Trace() const { return (dir_ / "trace.log").string(); }

  // Runs volhost and keeps all it printed.
  testsupport::ProcessResult Volhost(std::vector<std::string> args) {
    const auto extra = PasswordArgs();
    args.insert(args.end(), extra.begin(), extra.end());
    auto result = testsupport::RunVolhost(args, Environment());
    printed_ += "$ volhost ...\n" + result.out + result.err;
    return result;
  }

  fs::path dir_;
  std::string printed_;
};

TEST_P(PasswordWays, NeverAppearsInOutputErrorsOrTrace) {
  const std::string ledger = (dir_ / "ledger.db").string();
  // The driver makes the file; init puts the ledger into it.
  const std::string create =
      "DRIVER=" + testsupport::SqliteOdbcDriver() + ";Database=" + ledger +
      ";LoadExt=" + testsupport::ExactSumExtension() + ";TraceFile=" + Trace() +
      (GetParam().way == Way::InConnectionString ? ";PWD={Zq8-hush;w}}rd}" : "");

  const auto init = Volhost({"init", "--odbc", create, "--demo"});
  ASSERT_EQ(init.exitCode, 0) << init.err;
  if (GetParam().way == Way::InConnectionString) {
    EXPECT_NE(init.out.find("PWD=***"), std::string::npos) << init.out;
  }

  const auto run = Volhost({"run", "VOLDA28", "--odbc", Connection(ledger), "--headless",
                            "--receive", "_Parent=X", "--receive", "_ParamValue1=20041231"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("期间损益结转"), std::string::npos) << "VOLDA09 showed the voucher";
  EXPECT_EQ(Volhost({"voucher", "--odbc", Connection(ledger), "01", "20041200000003"}).exitCode, 0);

  // Failures name the connection, masked.
  EXPECT_EQ(Volhost({"init", "--odbc", Connection(ledger)}).exitCode, 1);
  EXPECT_EQ(Volhost({"voucher", "--odbc", Connection(ledger), "01", "NOSUCH"}).exitCode, 1);
  std::string broken = Connection(ledger);
  broken.replace(broken.find("DRIVER=") + 7, 0, "/nonexistent");
  EXPECT_EQ(Volhost({"run", "VOLDA28", "--odbc", broken, "--headless"}).exitCode, 1);
  EXPECT_EQ(
      Volhost({"run", "VOLDA28", "--odbc", Connection(dir_.string() + "/none.db"), "--headless"})
          .exitCode,
      1);

  EXPECT_EQ(printed_.find(kSecretStart), std::string::npos) << printed_;
  std::ifstream trace(Trace());
  std::stringstream traced;
  traced << trace.rdbuf();
  EXPECT_FALSE(traced.str().empty()) << "the driver traced its statements";
  EXPECT_EQ(traced.str().find(kSecretStart), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ways, PasswordWays,
                         ::testing::Values(WayCase{"ConnectionString", Way::InConnectionString},
                                           WayCase{"Environment", Way::InEnvironment},
                                           WayCase{"File", Way::InFile}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OdbcPassword, TwoWaysAtOnceAreABadCommandLine) {
  const auto result = testsupport::RunVolhost({"voucher", "--odbc", "DSN=x;PWD=" + kSecretStart,
                                               "--odbc-password-file", "/dev/null", "01", "1"});
  EXPECT_EQ(result.exitCode, 2) << result.err;
  EXPECT_EQ((result.out + result.err).find(kSecretStart), std::string::npos);
  EXPECT_EQ(testsupport::RunVolhost({"voucher", "--db", "x", "--odbc", "y", "01", "1"}).exitCode,
            2);
  EXPECT_EQ(testsupport::RunVolhost({"voucher", "01", "1"}).exitCode, 2);
}

}  // namespace
}  // namespace odbctest
