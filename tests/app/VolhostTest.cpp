// The volhost command line, run as a child process: exit status 0 done, 1 an error reached the
// host, 2 a bad command line.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "data/Names.h"
#include "support/VolhostProcess.h"

namespace {

using testsupport::RunVolhost;

// The folder starts out empty; a test that needs a ledger asks NewLedger for one.
class VolhostTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  // Only builds the path and creates nothing, which the test for a missing ledger relies on.
  std::string File(const char* name) const { return folder.filePath(name).toStdString(); }
  // The demo and the empty ledger have different names and can stand side by side; with --force a
  // second call for the same kind replaces the first. The check is not fatal, because a function
  // that returns a value cannot use ASSERT, so the path comes back even if init failed.
  std::string NewLedger(bool demo) {
    const std::string path = File(demo ? "demo.sqlite" : "empty.sqlite");
    std::vector<std::string> args{"init", "--db", path, "--force"};
    if (demo) args.push_back("--demo");
    const auto result = RunVolhost(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return path;
  }
  // An empty part is found in any text, so a case with an empty part checks nothing here.
  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  QTemporaryDir folder;
};

TEST_F(VolhostTest, BadCommandLinesExitWithTwo) {
  // The ledger exists, so that status 2 can come only from the command line; a missing ledger
  // gives status 1.
  const std::string db = NewLedger(false);
  // Besides missing commands, arguments and options, the cases cover each way a setting can be
  // malformed: no colon (7CFA005=T), a system that is no number (x:), an empty key (7:=T) and no
  // equals sign (7:CFA005). Period 200413 has the right length but names a thirteenth month.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"run", "--db", db},
      {"run", "VOLDA28"},
      {"init"},
      {"voucher", "--db", db, "01"},
      {"run", "VOLDA28", "--db", db, "--param", "7CFA005=T"},
      {"run", "VOLDA28", "--db", db, "--param", "x:CFA005=T"},
      {"run", "VOLDA28", "--db", db, "--param", "7:=T"},
      {"run", "VOLDA28", "--db", db, "--param", "7:CFA005"},
      {"run", "VOLDA28", "--db", db, "--receive", "=20041231"},
      {"run", "VOLDA28", "--db", db, "--receive", "_Parent"},
      {"run", "VOLDA28", "--db", db, "--headless", "--unknown"},
      {"voucher", "--db", db, "01", "2004", "x"},
      {"vouchers"},
      {"balances", "--db", db},
      {"balances", "--db", db, "--period", "200412", "--account"},
      {"balances", "--db", db, "--period", "200413"},
      {"post", "--db", db},
      {"post", "--db", db, "01-20041200000001", "--period", "200412"},
      {"params", "--db", db, "7CFA005"},
      {"help", "nope"},
  };
  for (const auto& args : cases) {
    std::string line;
    for (const auto& arg : args) line += arg + " ";
    const auto result = RunVolhost(args);
    EXPECT_EQ(result.exitCode, 2) << line << "\n" << result.err;
    // One line in the program's one style.
    EXPECT_EQ(result.err.rfind("volhost: error: ", 0), 0u) << line << "\n" << result.err;
    // The first newline is also the last character, so there is exactly one line. An empty text
    // would pass this check, as npos equals 0 - 1, but it fails the one before.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << line << "\n" << result.err;
  }
  EXPECT_EQ(RunVolhost({"--help"}).exitCode, 0);
}

TEST_F(VolhostTest, UnknownCommandsAreNamedWithTheNearestKnownOne) {
  // No known command is close to this word, so none is suggested; 'vouchrs' below is one letter
  // short of 'vouchers'.
  EXPECT_EQ(RunVolhost({"frobnicate"}).err,
            "volhost: error: unknown command 'frobnicate' (see 'volhost help')\n");
  EXPECT_EQ(RunVolhost({"vouchrs", "--db", "x"}).err,
            "volhost: error: unknown command 'vouchrs'; did you mean 'vouchers'? (see 'volhost "
            "help')\n");
  EXPECT_EQ(RunVolhost({}).err, "volhost: error: a command is required (see 'volhost help')\n");
}

TEST_F(VolhostTest, HelpAndVersionAnswerInBothForms) {
  const auto version = RunVolhost({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The pattern asks for three numbers and not for particular ones, so a new version needs no
  // change here.
  EXPECT_TRUE(QRegularExpression("^volhost \\d+\\.\\d+\\.\\d+\n$")
                  .match(QString::fromStdString(version.out))
                  .hasMatch())
      << version.out;
  EXPECT_EQ(RunVolhost({"version"}).out, version.out);

  const auto help = RunVolhost({"help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out, RunVolhost({"--help"}).out);
  EXPECT_TRUE(Contains(help.out, "Usage: volhost [OPTIONS]")) << "the name, not the path";
  for (const char* command : {"init", "run", "voucher", "vouchers", "balances", "params", "post",
                              "delete", "reverse", "version", "help"}) {
    // The spaces on both sides make this match a whole entry of the command list: "  voucher " is
    // not satisfied by the entry for vouchers.
    EXPECT_TRUE(Contains(help.out, std::string("  ") + command + " ")) << command;
    const auto one = RunVolhost({"help", command});
    EXPECT_EQ(one.exitCode, 0) << command;
    // The two ways of asking have to print the same text, so the help of a command cannot differ
    // by how it was reached.
    EXPECT_EQ(one.out, RunVolhost({command, "--help"}).out) << command;
    EXPECT_TRUE(Contains(one.out, std::string("Usage: volhost ") + command)) << one.out;
  }
}

TEST_F(VolhostTest, RunHelpNamesWhatThePlugInReadsAndTheExitStatuses) {
  const std::string help = RunVolhost({"help", "run"}).out;
  // The names come from the constants in data/Names.h, so a name changed there fails this test
  // until the help shows it too.
  for (const char* name : {data::kReceiveParent, data::kReceiveDate})
    EXPECT_TRUE(Contains(help, std::string("  ") + name + " ")) << name;
  for (const char* key : {data::kOpenYear, data::kOpenPeriod, data::kCalendarPeriods,
                          data::kConfirmAtOnce, data::kConfirmAtOnce2, data::kMonthSeparator,
                          data::kLocalCurrency, data::kPriceDecimals, data::kRateDecimals})
    EXPECT_TRUE(Contains(help, "  7:" + std::string(key) + " ")) << key;
  EXPECT_TRUE(Contains(help, "  1:ID "));
  // The newline and the two spaces tie each digit to the start of a line in the list of statuses;
  // a digit inside a sentence does not count.
  for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  ", "\n  4  "})
    EXPECT_TRUE(Contains(help, status)) << status;
}

TEST_F(VolhostTest, UnknownParameterKeysAndReceivedNamesAreWarnedOfAndTheRunGoesOn) {
  const std::string db = NewLedger(false);
  // Handed to the child process as its environment, so that it finds the test modules in their own
  // directory.
  const std::map<std::string, std::string> path{{"VOLHOST_PLUGIN_PATH", VOLHOST_TEST_PLUGIN_DIR}};
  // Four settings give three warnings. CFA0005 has one zero too many and _parent differs from the
  // known name only in case, so both get a suggestion; SomethingElse is near nothing and gets
  // none; 7:CFA005 is known and passes in silence.
  const auto result = RunVolhost(
      {"run", "VOLTESTPLUG", "--db", db, "--headless", "--param", "7:CFA0005=F", "--receive",
       "_parent=CLI", "--param", "7:CFA005=T", "--receive", "SomethingElse=1"},
      path);
  // The outcome line says refused because the module made no voucher, yet the status is 0: the
  // module itself ended normally.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err,
            "volhost: warning: --param 7:CFA0005: neither volhost nor VOLDA28 reads this key; the "
            "nearest known one is 7:CFA005\n"
            "volhost: warning: --receive _parent: VOLDA28 receives no value of this name; the "
            "nearest known one is _Parent\n"
            "volhost: warning: --receive SomethingElse: VOLDA28 receives no value of this name\n"
            "refused: the module closed without a carry-forward\n");
}

TEST_F(VolhostTest, MissingLedgerIsAnErrorAndIsNotCreated) {
  const std::string db = File("missing.sqlite");
  // One command that writes and one that only reads; neither may create the file.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"run", "VOLDA28", "--db", db, "--headless"},
        std::vector<std::string>{"voucher", "--db", db, "01", "20041200000001"}}) {
    const auto result = RunVolhost(args);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(Contains(result.err, "error: ")) << result.err;
    EXPECT_TRUE(Contains(result.err, db)) << result.err;
    // SQLite by default creates a database file that it is asked to open, so a misspelt path could
    // otherwise leave an empty ledger behind.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(db)));
  }
}

TEST_F(VolhostTest, InitRefusesToOverwriteWithoutForce) {
  const std::string db = NewLedger(true);
  QFile file(QString::fromStdString(db));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  // The same QFile is opened again below, and open() fails on a file that is still open.
  file.close();

  // Called directly and not through NewLedger, which always passes --force.
  const auto refused = RunVolhost({"init", "--db", db});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(Contains(refused.err, "--force")) << refused.err;
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
  file.close();

  EXPECT_EQ(RunVolhost({"init", "--db", db, "--force"}).exitCode, 0);
  // The forced ledger is new and empty: the demo voucher is gone.
  EXPECT_EQ(RunVolhost({"voucher", "--db", db, "01", "20041200000001"}).exitCode, 1);
}

TEST_F(VolhostTest, ModulesAreFoundOnThePluginPathAndTheirEndDecidesTheStatus) {
  const std::string db = NewLedger(false);
  const std::map<std::string, std::string> path{{"VOLHOST_PLUGIN_PATH", VOLHOST_TEST_PLUGIN_DIR}};
  // The text given with --text selects how the test module behaves. Where the expected part of
  // standard error is empty, only the exit status is checked.
  struct Case {
    const char* text;
    int exitCode;
    const char* stderrPart;
  } cases[] = {
      {"", 0, ""},
      {"form", 0, "[100001000] hello/"},
      {"refuse", 1, "did not start"},
      {"fail", 1, ""},
      {"throw", 1, "error: test plug-in failed\n"},
      {"wait", 1, "headless"},
  };
  for (const auto& c : cases) {
    const auto result = RunVolhost(
        {"run", "VOLTESTPLUG", "--db", db, "--headless", "--text", c.text, "--receive", "X=hello"},
        path);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.text << "\n" << result.err;
    EXPECT_TRUE(Contains(result.err, c.stderrPart)) << c.text << "\n" << result.err;
  }
  // Two different failures to load: here there is no library of that name, and the error names the
  // file looked for; VOLNOENTRY below gets as far as its missing entry point, StartPlug.
  const auto missing = RunVolhost({"run", "VOLNOSUCH", "--db", db, "--headless"}, path);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(Contains(missing.err, "libVOLNOSUCH.so")) << missing.err;
  const auto noEntry = RunVolhost({"run", "VOLNOENTRY", "--db", db, "--headless"}, path);
  EXPECT_EQ(noEntry.exitCode, 1);
  EXPECT_TRUE(Contains(noEntry.err, "StartPlug")) << noEntry.err;
}

TEST_F(VolhostTest, UnattendedCarryForwardOnTheDemoLedger) {
  const std::string db = NewLedger(true);
  const std::vector<std::string> unattended{
      "run",       "VOLDA28",     "--db",      db,
      "--receive", "_Parent=CLI", "--receive", "_ParamValue1=20041231",
      "--headless"};
  const auto run = RunVolhost(unattended);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The whole of standard error is compared, so one extra warning or message would fail the test.
  EXPECT_EQ(run.err,
            "made (not posted): 01-20041200000003 date 20041231 debit 5372898.66 credit "
            "5372898.66 lines 57\n")
      << "an unattended run shows no message, only its outcome";
  // Two posted vouchers of December are already there.
  ASSERT_TRUE(Contains(run.out, "凭证 01-20041200000003 记账凭证\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "确认 日期 20041231  用户 admin  模块 volda04")) << run.out;

  const auto shown = RunVolhost({"voucher", "--db", db, "01", "20041200000003"});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out, run.out) << "VOLDA09 prints what volhost voucher prints";

  // The same run again on the same ledger, now for another user. Without --once the month is
  // carried forward a second time, and the voucher takes the next number, 4.
  auto byUser = unattended;
  byUser.insert(byUser.end(), {"--user", "li"});
  const auto second = RunVolhost(byUser);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_TRUE(Contains(second.out, "凭证 01-20041200000004")) << second.out;
  EXPECT_TRUE(Contains(second.out, "制单 li")) << second.out;
}

TEST_F(VolhostTest, AttendedStartWithoutADisplayIsRefused) {
  const std::string db = NewLedger(true);
  // No _Parent and no date are received, so the module starts as if a user sat before it, which
  // --headless rules out.
  const auto result = RunVolhost({"run", "VOLDA28", "--db", db, "--headless"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(Contains(result.err, "headless")) << result.err;
  // Number 3 is the one a carry-forward on the demo ledger would have taken.
  EXPECT_EQ(RunVolhost({"voucher", "--db", db, "01", "20041200000003"}).exitCode, 1)
      << "nothing was generated";

  // The variables are emptied for the child process, so that the test ends the same way when it is
  // started from a desktop session. Without --headless it is the search for a display that fails.
  const auto noDisplay =
      RunVolhost({"run", "VOLDA28", "--db", db},
                 {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
  EXPECT_EQ(noDisplay.exitCode, 1);
  EXPECT_TRUE(Contains(noDisplay.err, "no display")) << noDisplay.err;
}

TEST_F(VolhostTest, ParametersAndUserOfTheCommandLineReachThePlugIn) {
  const std::string db = NewLedger(true);
  const std::map<std::string, std::string> path{{"VOLHOST_PLUGIN_PATH", VOLHOST_TEST_PLUGIN_DIR}};
  const std::vector<std::string> base{"run",    "VOLTESTPLUG", "--db",      db,    "--headless",
                                      "--text", "form",        "--receive", "X=hi"};
  // The test plug-in reads X, which VOLDA28 does not: the run warns and goes on.
  const std::string warning =
      "volhost: warning: --receive X: VOLDA28 receives no value of this name\n";
  // The message shows three sources at once: hi was received as X, while 2004 and admin come from
  // the ledger, as the command line sets neither.
  auto result = RunVolhost(base, path);
  // The module posts nothing: its outcome repeats the last message it showed.
  EXPECT_EQ(result.err, warning + "[100001000] hi/2004/admin\nrefused: [100001000] hi/2004/admin\n")
      << "the ledger's parameters";
  // The first line after the warning: what the plug-in showed.
  const auto shown = [&warning](const std::string& err) {
    // Relies on the warning standing first, which the exact comparison above has checked. If the
    // rest has no newline, npos + 1 wraps to 0 and the result is empty, so the comparison fails
    // cleanly.
    const std::string rest = err.substr(warning.size());
    return rest.substr(0, rest.find('\n') + 1);
  };
  auto overridden = base;
  overridden.insert(overridden.end(), {"--param", "7:CFA002=2099", "--user", "li"});
  result = RunVolhost(overridden, path);
  EXPECT_EQ(shown(result.err), "[100001000] hi/2099/li\n");
  // Added behind the earlier setting of the same key, so the command line now holds 2099 and then
  // 2098.
  overridden.insert(overridden.end(), {"--param", "7:CFA002=2098"});
  result = RunVolhost(overridden, path);
  EXPECT_EQ(shown(result.err), "[100001000] hi/2098/li\n") << "the last setting wins";
  // Starts again from the plain arguments. That the year is 2004 once more also shows that the
  // settings above held for their own runs and were not stored in the ledger.
  auto noUser = base;
  noUser.insert(noUser.end(), {"--param", "1:ID="});
  result = RunVolhost(noUser, path);
  EXPECT_EQ(shown(result.err), "[100001000] hi/2004/\n") << "even an empty one";
}

}  // namespace
