// Inputs checked at the door, as a user meets them: values the ledger cannot hold, output
// files over the ledger, new ledgers, files that are no ledger, and the parser's own texts.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/OdbcBackend.h"
#include "support/VolhostProcess.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProcessResult;
using testsupport::RunVolhost;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Reads the whole file in binary mode, so that two readings compare byte for byte.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Joins the arguments for failure messages only; nothing is quoted.
std::string Line(const std::vector<std::string>& args) {
  std::string line;
  for (const auto& arg : args) line += arg + " ";
  return line;
}

class Inputs : public ::testing::Test {
 protected:
  // Each test gets a demo ledger of its own in a temporary folder, so tests may change it freely.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    dir = folder.path().toStdString();
    db = dir + "/demo.sqlite";
    ASSERT_EQ(RunVolhost({"init", "--db", db, "--demo"}).exitCode, 0);
  }
  // Puts --db after the command name, which must therefore be the first argument; an empty list is
  // not allowed.
  ProcessResult Volhost(std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"--db", db});
    return RunVolhost(args);
  }
  QTemporaryDir folder;
  std::string dir;
  std::string db;
};

TEST_F(Inputs, ParamsRefusesWhatAKnownKeyCannotHoldUnlessForced) {
  // Each row is one command line. Most break the rule of a single key, such as the letter O in
  // 20O4 or a user of 21 characters. The last two set several keys, where the outcome has to be
  // judged as a whole.
  const std::vector<std::vector<std::string>> refused = {
      {"7:CFA003=13"},
      {"7:CFA002=20O4"},
      {"7:CFA005=t"},
      {"7:CFA008=yes"},
      {"7:CAA011=9"},
      {"7:CAA015=x"},
      {"7:CAA003=12"},
      {"7:CAA004=RMBXX"},
      {"1:ID=" + std::string(21, 'u')},
      // The open period must be one of the ledger's kind of periods once all is set.
      {"7:CFA005=F", "7:CFA002=2005"},
      {"7:CFA005=F", "7:CFA003=13"},
  };
  // The whole listing is kept, so that a row which sets its first key and then fails on the second
  // would show up.
  const std::string before = Volhost({"params"}).out;
  for (auto args : refused) {
    args.insert(args.begin(), "params");
    const auto result = Volhost(args);
    EXPECT_EQ(result.exitCode, 2) << Line(args) << result.err;
    EXPECT_TRUE(Contains(result.err, "give --force")) << result.err;
  }
  EXPECT_EQ(Volhost({"params"}).out, before) << "nothing was set";

  // Held values pass, also when one setting makes another right (periods of KJSNAB).
  EXPECT_EQ(Volhost({"params", "7:CFA005=F", "7:CFA003=11"}).exitCode, 0);
  // 年 takes three bytes in UTF-8 and passes for the key that refuses the two bytes of "12" above,
  // so the width is not a plain count of bytes.
  EXPECT_EQ(Volhost({"params", "7:CFA005=T", "7:CFA003=12", "7:CAA003=年"}).exitCode, 0);
  // The same setting is refused without --force at the top of the list, so this shows the check
  // being skipped on request.
  const auto forced = Volhost({"params", "--force", "7:CFA003=13"});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(forced.out, "7:CFA003=13\n");
  EXPECT_EQ(Volhost({"params", "--force", "9:" + std::string(21, 'K') + "=x"}).exitCode, 2)
      << "HOSTPARAM holds no longer key, forced or not";
}

TEST_F(Inputs, OverLongAndBadValuesAreBadCommandLinesBeforeAnyWork) {
  // One character more than the 20 that the end of this test shows to be accepted.
  const std::string tooLong(21, 'u');
  // The rows cover parameter values, widths of user and text, dates in the wrong form or with a
  // month 13, voucher names with too wide a part, and two vouchers where one is taken.
  const std::vector<std::vector<std::string>> cases = {
      {"run", "VOLDA28", "--param", "7:CFA005=t"},
      {"run", "VOLDA28", "--param", "7:CFA002=20O4", "--headless"},
      {"run", "VOLDA28", "--user", tooLong, "--headless"},
      {"run", "VOLDA28", "--text", std::string(256, 'x'), "--headless"},
      {"post", "01-20041200000001", "--user", tooLong},
      {"reverse", "01-20041200000001", "--user", tooLong},
      {"reverse", "01-20041200000001", "--date", "2004-12-31"},
      {"reverse", "01-20041200000001", "--date", "20041301"},
      {"vouchers", "--type", "001"},
      {"voucher", "001-20041200000001"},
      {"voucher", "01", "200412000000011"},
      {"delete", "01-20041200000001", "01-20041200000002"},
      {"post", "01-20041200000001", "01-20041200000002"},
  };
  // The file itself is compared, not a listing, so that any write at all would be noticed.
  const std::string before = Read(db);
  for (const auto& args : cases) {
    const auto result = Volhost(args);
    EXPECT_EQ(result.exitCode, 2) << Line(args) << result.err;
    // rfind with position 0 tests only the start of the text: the message must begin with the
    // program's own prefix.
    EXPECT_EQ(result.err.rfind("volhost: error: ", 0), 0u) << result.err;
    EXPECT_EQ(result.out, "") << Line(args);
  }
  EXPECT_EQ(Read(db), before);
  // The widths themselves are taken.
  const auto wide = Volhost({"post", "01-20041200000001", "--user", std::string(20, 'u')});
  // The voucher is posted already, so the command succeeds without work and the answer shows that
  // the 20-character user got past the checks.
  EXPECT_EQ(wide.exitCode, 0) << wide.err;
  EXPECT_EQ(wide.out, "01-20041200000001 is posted already\n");
}

TEST_F(Inputs, APdfNeverTakesTheLedgersPlace) {
  // Neither link has the ledger's name, so comparing paths as text would not recognise them as the
  // ledger.
  fs::create_symlink(db, dir + "/link.pdf");
  fs::create_hard_link(db, dir + "/hard.pdf");
  const std::string before = Read(db);
  // The relative names in the list and in --db only mean the ledger from inside its folder. The
  // old working directory is put back after the loop.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  // The ledger under several spellings and through both links, and the names of SQLite's own side
  // files, which need not exist for the refusal.
  const std::vector<std::string> outputs = {
      db,         "demo.sqlite",     "./demo.sqlite",          dir + "/link.pdf",
      "hard.pdf", "demo.sqlite-wal", dir + "/demo.sqlite-shm", "demo.sqlite-journal"};
  for (const auto& output : outputs) {
    const auto result =
        RunVolhost({"voucher", "--db", "demo.sqlite", "01-20041200000001", "--pdf", output});
    EXPECT_EQ(result.exitCode, 2) << output << "\n" << result.err;
    // The refusal has two wordings, and either will do here.
    EXPECT_TRUE(Contains(result.err, "of the ledger") || Contains(result.err, "itself"))
        << result.err;
  }
  fs::current_path(cwd);
  // Reached through the SQLite ODBC driver, the file is the ledger all the same.
  const auto odbc = RunVolhost({"voucher", "--odbc", testsupport::OdbcConnectionStringFor(db),
                                "01-20041200000001", "--pdf", dir + "/link.pdf"});
  // The exit status is 1 here, while the same target given with --db is refused with 2.
  EXPECT_EQ(odbc.exitCode, 1) << odbc.err;
  EXPECT_TRUE(Contains(odbc.err, "itself")) << odbc.err;
  // Compared after all the attempts, those through the links included, as a write through a link
  // would land in the ledger.
  EXPECT_EQ(Read(db), before);

  const std::string pdf = dir + "/voucher.pdf";
  // The second round writes over the PDF of the first, which shows that an ordinary existing file
  // may be replaced.
  for (int time = 0; time < 2; ++time) {
    // Without a runtime folder Qt would warn of it.
    const auto written = RunVolhost({"voucher", "--db", db, "01-20041200000001", "--pdf", pdf},
                                    {{"XDG_RUNTIME_DIR", ""}});
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.err, "") << "no Qt warning";
    // A PDF file starts with these four characters.
    EXPECT_EQ(Read(pdf).rfind("%PDF", 0), 0u);
  }
}

TEST_F(Inputs, InitReplacesOnlyALedgerAndMakesOneThatRuns) {
  const std::string notes = dir + "/notes.txt";
  std::ofstream(notes) << "not a ledger\n";
  fs::create_directory(dir + "/folder");
  // Status 1 is for a target that cannot be replaced, 2 for an empty file name, which is a fault
  // of the command line. The existing ledger is refused only because --force is absent.
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  } cases[] = {
      {{"init", "--db", notes, "--force"}, 1, "--force replaces only a ledger"},
      {{"init", "--db", notes}, 1, "--force"},
      {{"init", "--db", dir + "/folder", "--force"}, 1, "is a folder"},
      {{"init", "--db", ""}, 2, "--db"},
      {{"init", "--db", db}, 1, "Ledger exists"},
  };
  for (const auto& c : cases) {
    const auto result = RunVolhost(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << Line(c.args) << result.err;
    EXPECT_TRUE(Contains(result.err, c.says)) << result.err;
    EXPECT_EQ(result.out, "") << "nothing is created";
  }
  EXPECT_EQ(Read(notes), "not a ledger\n");

  // A ledger is replaced; a new one without the demo opens its own month and runs.
  const auto replaced = RunVolhost({"init", "--db", db, "--force"});
  EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
  // The demo's vouchers are numbered from 01-2004, so none of them may be left in the new ledger.
  EXPECT_EQ(Volhost({"vouchers"}).out.find("01-2004"), std::string::npos) << "a new ledger";
  const auto params = Volhost({"params", "7:CFA002", "7:CFA003", "7:CFA005", "1:ID"});
  ASSERT_EQ(params.exitCode, 0) << params.err;
  // "7:CFA002=" and "7:CFA003=" are nine characters long, so adding 9 leads to the value: four
  // digits of year and, below, two of month.
  const std::string year = params.out.substr(params.out.find("7:CFA002=") + 9, 4);
  const std::string month = params.out.substr(params.out.find("7:CFA003=") + 9, 2);
  EXPECT_TRUE(Contains(params.out, "7:CFA005=T\n")) << params.out;
  // The run is dated the first day of the month just read, for instance 20050301 for year 2005 and
  // month 03, so the test does not depend on the day it runs.
  const auto run = Volhost({"run", "VOLDA28", "--receive", "_Parent=CLI", "--receive",
                            "_ParamValue1=" + year + month + "01", "--headless"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, "nothing to carry forward")) << run.err;
}

TEST_F(Inputs, DatabaseErrorsAreToldInPlainWords) {
  const std::string notes = dir + "/notes.txt";
  std::ofstream(notes) << "not a ledger\n";
  fs::create_directory(dir + "/folder");
  // SQLite opens a file of no bytes as an empty database, so the complaint is a missing table and
  // not a file of the wrong kind.
  const std::string empty = dir + "/empty.sqlite";
  std::ofstream(empty).close();
  // A ledger that another tool left without its voucher lines.
  const std::string partial = dir + "/partial.sqlite";
  // The copy is whole but for one table. Dropping it needs the sqlite3 command-line tool on the
  // test machine.
  fs::copy_file(db, partial);
  ASSERT_EQ(std::system(("sqlite3 '" + partial + "' 'drop table KJSNDB'").c_str()), 0);
  struct Case {
    std::string file;
    const char* says;
  } cases[] = {
      {notes, " is not a ledger: it is no SQLite database"},
      {dir + "/folder", " is a folder, not a ledger file"},
      {dir + "/missing.sqlite", "not found"},
      {empty, " is not a volhost ledger: it has no table KJSNDA"},
      {partial, " is not a volhost ledger: it has no table KJSNDB (no such table: KJSNDB"},
  };
  // Each file is tried with a command that lists, one that sets a parameter and one that posts, as
  // all three must explain the problem alike.
  for (const auto& c : cases)
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"vouchers", "--db", c.file},
          std::vector<std::string>{"params", "--db", c.file, "7:CFA005=T"},
          std::vector<std::string>{"post", "--db", c.file, "--period", "200412"}}) {
      const auto result = RunVolhost(args);
      EXPECT_EQ(result.exitCode, 1) << Line(args);
      EXPECT_EQ(result.err.rfind("volhost: error: " + c.file + c.says, 0) == 0 ||
                    Contains(result.err, c.says),
                true)
          << Line(args) << result.err;
      // SQLite's own wording and the SQL statement would tell the user nothing, so neither may
      // show through.
      EXPECT_FALSE(Contains(result.err, "disk I/O")) << result.err;
      EXPECT_FALSE(Contains(result.err, "in statement")) << result.err;
    }
}

TEST_F(Inputs, TheParsersTextsAreVolhostsOwn) {
  // The ledger "x" is never made. These lines are refused for their arguments with status 2,
  // before it matters whether the file exists.
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"vouchers", "--db", "x", "--type"}, "--type takes a value"},
      {{"vouchers", "--db", "x", "extra"}, "vouchers takes no further argument, got 'extra'"},
      {{"vouchers", "--db", "x", "--perod", "200412"}, "did you mean --period?"},
      {{"vouchers", "--db", "x", "--odbc", "y"}, "give --db or --odbc, not both"},
      {{"vouchers", "--db", "x", "--odbc-password-file", "y"}, "goes with --odbc"},
      {{"voucher", "--db", "x"}, "voucher needs the voucher: TYPE-NO"},
      {{"run", "--db", "x"}, "run needs the module"},
      {{"vouchers", "--db", "x", "--json=x"}, "--json is a flag and takes no value"},
  };
  for (const auto& c : cases) {
    const auto result = RunVolhost(c.args);
    EXPECT_EQ(result.exitCode, 2) << Line(c.args);
    EXPECT_TRUE(Contains(result.err, c.says)) << result.err;
    // These words belong to the stock messages of an argument parser; finding one would mean that
    // a text was passed on untranslated.
    for (const char* english : {"required", "not expected", "excludes", "requires", "convert"})
      EXPECT_FALSE(Contains(result.err, english)) << result.err;
  }
}

}  // namespace
