// How an unattended run ends, as a calling module or a scheduler sees it: one outcome line on
// standard error and an exit status, or one JSON object on standard output; a voucher that is
// in the ledger is never reported as a failure to retry; "once" posts once however many runs
// start together; a preview leaves the ledger as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/VolhostProcess.h"

namespace {

using testsupport::RunVolhost;

// Trailing newlines go first, so a text that ends in one still gives its last written line:
// "a\nb\n" is cut to "a\nb", the last newline is at index 1, and "b" is returned. A text without a
// newline comes back whole, and one of newlines alone comes back empty.
std::string LastLine(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
  return trimmed.substr(trimmed.rfind('\n') == std::string::npos ? 0 : trimmed.rfind('\n') + 1);
}

// A file that does not exist gives an empty string, not a failure, so a ledger's "-wal" log can be
// read whether or not there is one at the moment.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each test works on a demo ledger of its own in a folder of its own. The helpers act on whichever
// ledger db names at the time of the call.
class RunOutcome : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test's body from running.
    ASSERT_TRUE(folder.isValid());
    NewLedger();
  }

  // A new demo ledger of its own; the runs go to it from now on.
  void NewLedger() {
    // The number goes up before it is used, so the names are demo1, demo2 and so on and none comes
    // twice. That lets init run without --force and keeps one ledger's log away from the next.
    db = folder.filePath(QString("demo%1.sqlite").arg(++ledgers)).toStdString();
    const auto made = RunVolhost({"init", "--db", db, "--demo"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
  }

  // The date is passed on as it stands, so an empty one is received as an empty value and a
  // malformed one reaches the module. Further options go after the fixed ones.
  testsupport::ProcessResult Unattended(const std::string& date,
                                        std::vector<std::string> more = {}) {
    std::vector<std::string> args = {
        "run",       "VOLDA28",     "--db",      db,
        "--receive", "_Parent=CLI", "--receive", "_ParamValue1=" + date,
        "--headless"};
    args.insert(args.end(), more.begin(), more.end());
    return RunVolhost(args);
  }

 public:
  // A statement on the ledger by SQLite itself, as another tool would run it.
  void Sqlite(const std::string& sql) {
    // The statement passes through the shell inside double quotes: SQL texts in single quotes
    // arrive intact, but a double quote, a dollar sign or a backquote would be taken by the shell.
    // The method is public because the case table calls it through a plain RunOutcome reference,
    // which protected access does not allow from a derived test.
    ASSERT_EQ(std::system(("sqlite3 '" + db + "' \"" + sql + "\"").c_str()), 0) << sql;
  }

 protected:
  // Every row of the ledger, as SQLite itself reads it, committed changes in the log included.
  std::string Dump() {
    // If the pipe cannot be opened the text stays empty, so a caller that compares two dumps has
    // to check first that there is something in them.
    std::string text;
    FILE* pipe = popen(("sqlite3 '" + db + "' .dump").c_str(), "r");
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) text += buffer;
    if (pipe) pclose(pipe);
    return text;
  }

  // The whole of standard output has to be one JSON document; a stray line before or after it is a
  // parse error. After such an error the object is empty and lookups in it give default values, so
  // the caller's own checks fail as well.
  QJsonObject Json(const testsupport::ProcessResult& run) {
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
    return document.object();
  }

  QTemporaryDir folder;
  std::string db;
  int ledgers = 0;
};

TEST_F(RunOutcome, OneLineForEveryEnd) {
  struct Case {
    const char* name;
    // Left empty where the demo ledger serves as it is; the loop tests for that before calling it.
    std::function<void(RunOutcome&)> setUp;
    const char* date;
    int exitStatus;
    const char* line;  // the start of the last line of standard error
  };
  const Case cases[] = {
      {"made, not posted yet",
       {},
       "20041231",
       0,
       "made (not posted): 01-20041200000003 date 20041231 debit 5372898.66 credit 5372898.66 "
       "lines 57"},
      {"no voucher date",
       {},
       "",
       0,
       "nothing to carry forward: no voucher date was received (_ParamValue1)"},
      {"a month without balances",
       {},
       "20050131",
       0,
       "nothing to carry forward: transfer month 2005/01"},
      {"a date that is no date",
       {},
       "20041",
       1,
       "refused: The voucher date received is not a calendar date: '20041'"},
      {"a balance without an amount",
       [](RunOutcome& t) { t.Sqlite("update KJSNFA set NFA012 = NULL where NFA001 = '6001'"); },
       "20041231", 1, "refused: The balance of account 6001 in period 2004/"},
      {"a ledger without voucher lines", [](RunOutcome& t) { t.Sqlite("drop table KJSNDB"); },
       "20041231", 1, "failed: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs a fresh ledger: the first one makes a voucher, and later ones blank a
    // balance or drop a table.
    NewLedger();
    if (c.setUp) c.setUp(*this);
    const auto run = Unattended(c.date);
    EXPECT_EQ(run.exitCode, c.exitStatus) << run.err;
    // A reverse search from position 0 can match only at the very start, so this tests for a
    // prefix; what follows it, such as an error text, is left open.
    EXPECT_EQ(LastLine(run.err).rfind(c.line, 0), 0u) << run.err;
    // All of standard error is counted, not just its end: other lines may stand there, but the
    // four kinds of outcome together may occur only once.
    std::size_t outcomeLines = 0;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
      for (const char* kind :
           {"made (not posted): ", "nothing to carry forward: ", "refused: ", "failed: "})
        outcomeLines += line.rfind(kind, 0) == 0;
    EXPECT_EQ(outcomeLines, 1u) << run.err;
  }
}

TEST_F(RunOutcome, JsonCarriesTheVoucherItsLinesAndTheExitStatus) {
  const auto run = Unattended("20041231", {"--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QJsonObject json = Json(run);
  EXPECT_EQ(json["outcome"].toString(), "made");
  EXPECT_EQ(json["exitStatus"].toInt(), 0);
  EXPECT_EQ(json["period"].toString(), "2004/12");
  // Fatal, because the checks below read the first element.
  ASSERT_EQ(json["vouchers"].toArray().size(), 1);
  const QJsonObject voucher = json["vouchers"].toArray()[0].toObject();
  EXPECT_EQ(voucher["key"].toString(), "01-20041200000003");
  // The amounts have to be JSON strings; for a JSON number toString() gives an empty text and the
  // check fails.
  EXPECT_EQ(voucher["debitTotal"].toString(), "5372898.66");
  EXPECT_EQ(voucher["creditTotal"].toString(), "5372898.66");
  const QJsonArray lines = voucher["lines"].toArray();
  EXPECT_EQ(lines.size(), voucher["lineCount"].toInt());
  // The lines' exact amounts add up to the totals, debit and credit.
  long long debitCents = 0, creditCents = 0;
  for (const auto& line : lines) {
    const QJsonObject l = line.toObject();
    // Rounding to whole cents removes the error of binary fractions before adding: 0.29 * 100 is
    // slightly below 29 as a double and becomes 29. The sums are then exact integers, and
    // 537289866 cents is the total 5372898.66.
    const long long cents = std::llround(l["local"].toString().toDouble() * 100);
    (l["direction"].toInt() == 1 ? debitCents : creditCents) += cents;
    EXPECT_EQ(l["summary"].toString(), "期间损益结转");
  }
  EXPECT_EQ(debitCents, 537289866);
  EXPECT_EQ(creditCents, 537289866);
  EXPECT_TRUE(json["messages"].toArray().isEmpty()) << "an unattended run shows no message";

  // The outcome words in JSON are fixed, hyphenated names for a program to compare, unlike the
  // wording of the line on standard error.
  const auto nothing = Unattended("20050131", {"--json"});
  EXPECT_EQ(Json(nothing)["outcome"].toString(), "nothing-to-carry-forward");
  const auto refused = Unattended("2004", {"--json"});
  EXPECT_EQ(Json(refused)["outcome"].toString(), "refused");
  EXPECT_EQ(Json(refused)["exitStatus"].toInt(), 1);
}

// The confirmation is refused: the voucher is in, the run says so with a status of its own
// and how to finish, and a caller that retries with --once does not make it again.
TEST_F(RunOutcome, AFailureAfterTheCommitNamesTheVoucherMadeAndHowToFinish) {
  // The trigger makes every insert into HOSTCONFIRM fail and leaves the other tables alone, so
  // only the confirmation goes wrong.
  Sqlite(
      "create trigger refuse before insert on HOSTCONFIRM begin select raise(abort, 'refused'); "
      "end");
  const auto run = Unattended("20041231", {"--json"});
  // Status 3 sets this end apart from status 1, with which a run that made no voucher fails.
  EXPECT_EQ(run.exitCode, 3) << run.err;
  const std::string line = LastLine(run.err);
  EXPECT_EQ(line.rfind("failed: voucher 01-20041200000003 was made (not posted); its confirmation "
                       "failed: ",
                       0),
            0u)
      << run.err;
  const std::string finish =
      "; to finish: volhost confirm 01-20041200000003 (do not make the voucher again)";
  // Only the start and the end of the line are fixed; the database's error text stands between
  // them. Taking the smaller length keeps the subtraction from wrapping below zero, so a line that
  // is too short shows up as a mismatch instead of an exception from substr.
  EXPECT_EQ(line.substr(line.size() - std::min(line.size(), finish.size())), finish) << line;
  const QJsonObject json = Json(run);
  EXPECT_EQ(json["outcome"].toString(), "failed-after-making");
  EXPECT_EQ(json["exitStatus"].toInt(), 3);
  EXPECT_EQ(json["vouchers"].toArray()[0].toObject()["key"].toString(), "01-20041200000003");

  // The trigger is still in place, so status 4 instead of 3 shows that the retry stopped at the
  // voucher it found.
  const auto retry = Unattended("20041231", {"--once"});
  EXPECT_EQ(retry.exitCode, 4) << retry.err;
  EXPECT_EQ(LastLine(retry.err), "already carried forward: 01-20041200000003");
}

// The printout cannot be written (a full disk): the voucher is in all the same.
TEST_F(RunOutcome, APrintoutThatCannotBeWrittenIsAFailureAfterTheCommit) {
  const std::string err = folder.filePath("err.txt").toStdString();
  // Every write to /dev/full fails as on a full disk. Only standard output goes there; standard
  // error goes to a file so that the outcome line can be read back.
  const std::string command = "'" + testsupport::VolhostPath() + "' run VOLDA28 --db '" + db +
                              "' --receive _Parent=CLI --receive _ParamValue1=20041231 "
                              "--headless >/dev/full 2>'" +
                              err + "'";
  const int status = std::system(command.c_str());
  // system() returns a wait status, not the exit status; the latter can be taken from it only if
  // the shell ended normally.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  const std::string line = LastLine(FileBytes(err));
  EXPECT_EQ(line.rfind("failed: voucher 01-20041200000003 was made (not posted); its printout "
                       "failed: ",
                       0),
            0u)
      << line;
  EXPECT_NE(line.find("; to finish: volhost voucher 01-20041200000003 shows what the printout "
                      "would have (do not make the voucher again)"),
            std::string::npos)
      << line;
}

TEST_F(RunOutcome, OnceStartedEightTimesTogetherPostsOneVoucher) {
  std::vector<FILE*> runs;
  // The order of the redirections matters: standard error is first joined to the pipe, then
  // standard output alone is dropped. The echo adds the exit status to the text that is read back.
  const std::string command = "'" + testsupport::VolhostPath() + "' run VOLDA28 --db '" + db +
                              "' --receive _Parent=CLI --receive _ParamValue1=20041231 "
                              "--headless --once 2>&1 >/dev/null; echo \"exit $?\"";
  // All eight are started before the first is read, so that they compete for the ledger.
  for (int i = 0; i < 8; ++i) runs.push_back(popen(command.c_str(), "r"));
  int posted = 0, already = 0;
  for (FILE* run : runs) {
    ASSERT_NE(run, nullptr);
    std::string text;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, run)) text += buffer;
    pclose(run);
    // The line and the status have to agree. Any other end, such as an error about a locked
    // ledger, fails the test and prints its text.
    if (text.find("made (not posted): 01-20041200000003") != std::string::npos &&
        text.find("exit 0") != std::string::npos)
      ++posted;
    else if (text.find("already carried forward: 01-20041200000003") != std::string::npos &&
             text.find("exit 4") != std::string::npos)
      ++already;
    else
      ADD_FAILURE() << text;
  }
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(already, 7);
  // 20041200000004 is the number a second voucher would have taken.
  const auto shown = RunVolhost({"voucher", "--db", db, "01", "20041200000004"});
  EXPECT_NE(shown.exitCode, 0) << "no second voucher";
}

TEST_F(RunOutcome, APreviewShowsTheNumberAndLeavesTheLedgerAsItWas) {
  // The log is included because in WAL mode a committed change can be in it before it reaches the
  // main file.
  const std::string before = FileBytes(db) + FileBytes(db + "-wal");
  const std::string rows = Dump();
  // Guards the comparison below: two empty dumps would be equal too.
  ASSERT_NE(rows.find("KJSNDA"), std::string::npos);
  const auto preview = Unattended("20041231", {"--dry-run"});
  ASSERT_EQ(preview.exitCode, 0) << preview.err;
  EXPECT_EQ(LastLine(preview.err).rfind("preview: 01-20041200000003 date 20041231", 0), 0u)
      << preview.err;
  EXPECT_NE(preview.out.find("凭证 01-20041200000003"), std::string::npos) << preview.out;
  EXPECT_NE(preview.out.find("确认 日期 20041231"), std::string::npos)
      << "the after-step ran before the rollback";
  EXPECT_EQ(FileBytes(db) + FileBytes(db + "-wal"), before) << "the ledger's files changed";
  EXPECT_EQ(Dump(), rows);

  // The real run gets number 3 as well, so the preview used none up.
  const auto real = Unattended("20041231");
  EXPECT_EQ(real.exitCode, 0) << real.err;
  EXPECT_EQ(real.out, preview.out) << "the real run posts what the preview showed";
}

// A month whose only balance is below a cent posts nothing, and says which balance is left.
TEST_F(RunOutcome, BalancesLeftBelowACentAreNamed) {
  // The case table above shows that this month has nothing to carry forward on the demo ledger.
  // The amount 0.0049 rounds to 0.00, so no voucher line can carry it.
  Sqlite(
      "insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA011, NFA012, NFA015, NFA016, "
      "NFA017, NFA018) values ('6603', '2005', '01', 'RMB', 0.0049, 0, 0.0049, 0, 0, 0)");
  const auto run = Unattended("20050131", {"--json"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const QJsonObject json = Json(run);
  EXPECT_EQ(json["outcome"].toString(), "nothing-to-carry-forward");
  // The amount is given unrounded, since at two decimals it would read as zero.
  EXPECT_EQ(json["leftBelowACent"].toArray(), QJsonArray{"6603 RMB 0.0049"});
  EXPECT_EQ(LastLine(run.err),
            "nothing to carry forward: transfer month 2005/01; left below a cent, to clear by "
            "hand: 6603 RMB 0.0049");
}

}  // namespace
