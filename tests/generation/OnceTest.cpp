// "run --once" on the demo company, as a month-end scheduler starts it: it refuses what the
// wizard refuses before anything is written, carries a month forward once, counts a
// carry-forward that a posted reversal took back as not done, tells a quiet month from a
// failure, and looks at this month's carry-forward only. Runs on the ledger by the test's
// backend, natively or through ODBC.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "sql/SqliteGateway.h"
#include "support/OdbcBackend.h"
#include "support/VolhostProcess.h"

namespace volda28 {
namespace {

using testsupport::ProcessResult;

std::string LastLine(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
  const auto newline = trimmed.rfind('\n');
  return newline == std::string::npos ? trimmed : trimmed.substr(newline + 1);
}

class Once : public ::testing::Test {
 protected:
  void SetUp() override { NewLedger(); }

  // A new demo ledger of its own; the commands go to it from now on.
  void NewLedger() {
    ASSERT_TRUE(folder.isValid());
    path = folder.filePath(QString("demo%1.sqlite").arg(++ledgers)).toStdString();
    const auto made = testsupport::RunVolhost({"init", "--db", path, "--demo"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
  }

 public:
  // A volhost command on the ledger, by the test's backend.
  ProcessResult Volhost(const std::string& command, std::vector<std::string> args = {}) {
    std::vector<std::string> all{command};
    for (const auto& arg : testsupport::VolhostLedgerArgs(path)) all.push_back(arg);
    all.insert(all.end(), args.begin(), args.end());
    return testsupport::RunVolhost(all);
  }
  void Must(const std::string& command, std::vector<std::string> args) {
    const auto result = Volhost(command, std::move(args));
    ASSERT_EQ(result.exitCode, 0) << command << "\n" << result.err;
  }

  // The carry-forward unattended for `date`, with the options given.
  ProcessResult Run(const std::string& date, std::vector<std::string> options = {"--once"}) {
    std::vector<std::string> args{
        "VOLDA28", "--receive", "_Parent=CLI", "--receive", "_ParamValue1=" + date, "--headless"};
    args.insert(args.end(), options.begin(), options.end());
    return Volhost("run", args);
  }

  // The voucher list, as `volhost vouchers` prints it.
  std::string Vouchers() { return Volhost("vouchers").out; }

  // A posted voucher of `type` dated `date` with one line of the summary given, as another
  // tool or an earlier run left it.
  void PostedVoucher(const std::string& type, const std::string& number, const std::string& date,
                     const std::string& summary) {
    auto db = testsupport::OpenLedgerGateway(path);
    db->execute("insert into KJSNDA (NDA001, NDA002, NDA003, NDA011) values (:T, :N, :D, 'T')",
                {type, number, date});
    db->execute(
        "insert into KJSNDB (NDB001, NDB002, NDB003, NDB004, NDB005, NDB006) values (:T, :N, "
        "'001', :S, '4103', 1)",
        {type, number, summary});
  }

 protected:
  QTemporaryDir folder;
  std::string path;
  int ledgers = 0;
};

TEST_F(Once, RefusesWhatTheWizardRefusesBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    std::function<void(Once&)> setUp;
    const char* date;
    std::vector<std::string> options;
    int exitStatus;
    const char* line;  // the start of the outcome line
  };
  const Case cases[] = {
      {"a date before the open period",
       {},
       "20041130",
       {"--once"},
       1,
       "refused: 凭证日期不可小于结账年月! The voucher date 20041130 lies in period 200411, "
       "before the open period 200412; give a date in 200412"},
      {"a date after the open period",
       {},
       "20050131",
       {"--once"},
       1,
       "refused: The voucher date 20050131 lies in period 200501, after the open period 200412"},
      {"no calendar date",
       {},
       "20041232",
       {"--once"},
       1,
       "refused: the voucher date received (_ParamValue1) '20041232' is not a calendar date"},
      {"the run's own open period",
       {},
       "20041231",
       {"--once", "--param", "7:CFA003=11"},
       1,
       "refused: The voucher date 20041231 lies in period 200412, after the open period 200411"},
      {"an unposted voucher in the period",
       [](Once& t) { t.Must("reverse", {"01-20041200000001"}); },
       "20041231",
       {"--once"},
       1,
       "refused: 本期有未记账凭证，无法做损益结转。 Period 200412 holds 1 unposted voucher: "
       "01-20041200000003; post them first (volhost post --period 200412)"},
      {"the ledger's open period, set back by the run",
       [](Once& t) { t.Must("params", {"7:CFA003=11"}); },
       "20041231",
       {"--once", "--param", "7:CFA003=12"},
       0,
       "made (not posted): 01-20041200000003"},
      {"a quiet month",
       [](Once& t) {
         t.Must("params", {"7:CFA002=2005", "7:CFA003=01"});
       },
       "20050131",
       {"--once"},
       0,
       "nothing to carry forward: transfer month 2005/01"},
      {"a quiet month, previewed",
       [](Once& t) {
         t.Must("params", {"7:CFA002=2005", "7:CFA003=01"});
       },
       "20050131",
       {"--dry-run"},
       0,
       "nothing to carry forward: transfer month 2005/01"},
      {"a month carried forward and posted, previewed",
       [](Once& t) {
         ASSERT_EQ(t.Run("20041231").exitCode, 0);
         t.Must("post", {"--period", "200412"});
       },
       "20041231",
       {"--dry-run"},
       0,
       "nothing to carry forward: transfer month 2004/12"},
      {"without --once the plug-in takes any date",
       {},
       "20041130",
       {},
       0,
       "made (not posted): 01-20041100000001 date 20041130"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewLedger();
    if (c.setUp) c.setUp(*this);
    const std::string before = Vouchers();
    const auto run = Run(c.date, c.options);
    EXPECT_EQ(run.exitCode, c.exitStatus) << run.err;
    EXPECT_EQ(LastLine(run.err).rfind(c.line, 0), 0u) << run.err;
    if (c.exitStatus != 0) {
      EXPECT_EQ(Vouchers(), before) << "a refusal wrote nothing";
      // A second try finds the ledger as it was, and the lock let go.
      EXPECT_EQ(Run(c.date, c.options).exitCode, c.exitStatus);
    }
  }
}

// Only a carry-forward of this month counts, whichever months and years the ledger holds, and
// whichever voucher type it was made with.
TEST_F(Once, LooksAtThisMonthsCarryForwardOnly) {
  struct Case {
    const char* type;
    const char* date;  // of the carry-forward in the ledger
    int exitStatus;    // of --once for December 2004
  };
  const Case cases[] = {{"01", "20041130", 0}, {"01", "20040131", 0}, {"01", "20031231", 0},
                        {"01", "20041201", 4}, {"01", "20041231", 4}, {"02", "20041231", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.date);
    NewLedger();
    const std::string number = std::string(c.date).substr(0, 6) + "00000099";
    PostedVoucher(c.type, number, c.date, "期间损益结转");
    const auto run = Run("20041231");
    EXPECT_EQ(run.exitCode, c.exitStatus) << run.err;
    if (c.exitStatus == 4) {
      EXPECT_EQ(LastLine(run.err),
                "already carried forward: " + std::string(c.type) + "-" + number);
    }
  }
  // A voucher of the month with another summary is no carry-forward.
  NewLedger();
  PostedVoucher("01", "20041200000099", "20041231", "期间损益结转-调整");
  EXPECT_EQ(Run("20041231").exitCode, 0);
}

// Reversed, and the reversal posted, the month is open to a carry-forward again; a reversal
// not posted yet takes nothing back, and one reversed in turn gives the carry-forward back. The
// reversal is known by the columns that record its original, or where a ledger lacks them by
// its lines' summaries.
TEST_F(Once, ACarryForwardTakenBackByAPostedReversalIsNotDone) {
  for (const bool reversalColumns : {true, false}) {
    SCOPED_TRACE(reversalColumns ? "NDA903 and NDA904" : "summaries only");
    NewLedger();
    if (!reversalColumns) {
      auto db = testsupport::OpenLedgerGateway(path);
      db->execute("alter table KJSNDA drop column NDA903");
      db->execute("alter table KJSNDA drop column NDA904");
    }
    ASSERT_EQ(Run("20041231").exitCode, 0);
    Must("post", {"--period", "200412"});
    EXPECT_EQ(LastLine(Run("20041231").err), "already carried forward: 01-20041200000003");

    Must("reverse", {"01-20041200000003"});  // 01-20041200000004
    const auto unposted = Run("20041231");
    EXPECT_EQ(unposted.exitCode, 4) << unposted.err;
    EXPECT_EQ(LastLine(unposted.err), "already carried forward: 01-20041200000003");

    Must("post", {"01-20041200000004"});
    const auto again = Run("20041231");
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(LastLine(again.err).rfind("made (not posted): 01-20041200000005", 0), 0u)
        << again.err;
    EXPECT_EQ(LastLine(Run("20041231").err), "already carried forward: 01-20041200000005");

    // The first carry-forward back in force: its reversal reversed and posted.
    Must("post", {"01-20041200000005"});
    Must("reverse", {"01-20041200000005"});  // 01-20041200000006
    Must("post", {"01-20041200000006"});
    Must("reverse", {"01-20041200000004"});  // 01-20041200000007
    Must("post", {"01-20041200000007"});
    EXPECT_EQ(LastLine(Run("20041231").err), "already carried forward: 01-20041200000003");
  }
}

}  // namespace
}  // namespace volda28
