// volhost periods, close and reopen as a user runs them on the demo company, with the exit
// statuses a script reads; and periods on the command line checked as it is parsed.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/DemoLedgerCommands.h"
#include "support/VolhostProcess.h"

namespace {

using testsupport::ProcessResult;
using testsupport::RunVolhost;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Tests run the commands as processes and read the outcome back through the periods command
// itself, so a change of state is checked by what a user would see listed.
class PeriodCommands : public testsupport::DemoLedgerCommands {
 protected:
  // "period:state:closedBy" of every period listed.
  std::vector<std::string> Listed() {
    // The JSON form is parsed because the plain listing changes with the language. An absent or
    // null field becomes an empty string, so an open period reads "200412:open:" with nothing
    // after the last colon.
    const auto listed = Volhost({"periods", "--json"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    std::vector<std::string> periods;
    const auto json = QJsonDocument::fromJson(QByteArray::fromStdString(listed.out)).object();
    for (const auto& value : json["periods"].toArray()) {
      const QJsonObject p = value.toObject();
      periods.push_back(
          (p["period"].toString() + ":" + p["state"].toString() + ":" + p["closedBy"].toString())
              .toStdString());
    }
    return periods;
  }
};

// Status 2 stands for a command line that is wrong in itself; a well-formed command that the
// ledger refuses ends with 1, as the next test shows. The cases cover months 00 and 13, the year
// 0000, too few and too many digits, and a reason that is missing, blank or one byte too long.
TEST_F(PeriodCommands, PeriodsThatAreNoYearAndMonthAreBadCommandLines) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{"close", "--period", "200413"}, "--period '200413' is not a period YYYYMM"},
           {{"close", "--period", "000000"}, "'000000' is not a period"},
           {{"close", "--period", "2004-12"}, "'2004-12' is not a period"},
           {{"close", "--period", "20041"}, "'20041' is not a period"},
           {{"close"}, "close needs --period"},
           {{"post", "--period", "200413"}, "'200413' is not a period"},
           {{"post", "--period", "000000"}, "'000000' is not a period"},
           {{"vouchers", "--period", "200400"}, "'200400' is not a period"},
           {{"confirm", "--period", "2004012"}, "'2004012' is not a period"},
           {{"reopen", "--period", "200413", "--reason", "x"}, "'200413' is not a period"},
           {{"reopen"}, "reopen needs --reason"},
           {{"reopen", "--reason", "  "}, "a reason is required"},
           {{"reopen", "--reason", std::string(256, 'x')}, "256 bytes long, at most 255"},
       }) {
    const auto result = Volhost(c.args);
    EXPECT_EQ(result.exitCode, 2) << c.args[0] << " " << c.says << "\n" << result.err;
    EXPECT_EQ(result.err.rfind("volhost: error: ", 0), 0u) << result.err;
    EXPECT_TRUE(Contains(result.err, c.says)) << result.err;
  }
  // Index 11 is December 2004, the twelfth period listed. It is still open, so none of the refused
  // close commands took effect.
  EXPECT_EQ(Listed()[11], "200412:open:") << "nothing moved";
}

// The order of steps matters, since each one removes the obstacle the previous close reported:
// first the balance on 6001, then the unposted voucher. Only after the run and the post does
// closing succeed.
TEST_F(PeriodCommands, DecemberIsClosedOnceItIsCarriedForwardAndPostedThenReopened) {
  const auto early = Volhost({"close", "--period", "200412"});
  EXPECT_EQ(early.exitCode, 1);
  EXPECT_TRUE(Contains(early.err,
                       "Period 200412 cannot be closed: its profit-and-loss accounts "
                       "hold balances for the year to date: 6001 -2,171,359.32"))
      << early.err;

  // After this run the refusal no longer speaks of balances but of one voucher, 01-20041200000003,
  // that still has to be posted.
  ASSERT_EQ(Volhost({"run", "VOLDA28", "--receive", "_Parent=CLI", "--receive",
                     "_ParamValue1=20041231", "--headless"})
                .exitCode,
            0);
  const auto unposted = Volhost({"close", "--period", "200412"});
  EXPECT_EQ(unposted.exitCode, 1);
  EXPECT_TRUE(Contains(unposted.err,
                       "1 voucher of it is not posted: 01-20041200000003; "
                       "volhost post --period 200412 posts them"))
      << unposted.err;
  ASSERT_EQ(Volhost({"post", "--period", "200412"}).exitCode, 0);

  const auto closed = Volhost({"close", "--period", "200412", "--user", "wang"});
  EXPECT_EQ(closed.exitCode, 0) << closed.err;
  EXPECT_EQ(closed.out, "closed 200412; the open period is now 200501\n");
  // Closing twice is an error and not a silent success, because the open period has moved on to
  // 200501.
  const auto again = Volhost({"close", "--period", "200412"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_TRUE(Contains(again.err, "Only the open period 200501 can be closed")) << again.err;
  auto listed = Listed();
  // Closing December brings the twelve periods of 2005 into the listing, 12 + 12 = 24. The ASSERT
  // guards the indexing below.
  ASSERT_EQ(listed.size(), 24u);
  EXPECT_EQ(listed[11], "200412:closed:wang");
  EXPECT_EQ(listed[12], "200501:open:");
  EXPECT_EQ(listed[13], "200502:later:");

  // November is closed too, but December was closed after it and has to be reopened first.
  const auto notLast = Volhost({"reopen", "--period", "200411", "--reason", "late invoice"});
  EXPECT_EQ(notLast.exitCode, 1);
  EXPECT_TRUE(Contains(notLast.err, "Only the last closed period, 200412, can be reopened"))
      << notLast.err;
  // Without --period the last closed period is taken, here 200412.
  const auto reopened = Volhost({"reopen", "--reason", "late invoice"});
  EXPECT_EQ(reopened.exitCode, 0) << reopened.err;
  EXPECT_EQ(reopened.out, "reopened 200412; it is the open period again\n");
  listed = Listed();
  // With December open again the periods of 2005 are no longer listed, which leaves twelve.
  ASSERT_EQ(listed.size(), 12u);
  EXPECT_EQ(listed[11], "200412:open:");
}

TEST_F(PeriodCommands, TheListingSpeaksTheLanguageOfTheWindowsAndTheYearEndKeyIsKnown) {
  // LC_ALL takes precedence over LANG, so it is emptied to let LANG choose the language whatever
  // the caller's environment holds.
  const auto english = Volhost({"periods"}, {{"LANG", "en_US.UTF-8"}, {"LC_ALL", ""}});
  EXPECT_EQ(english.exitCode, 0) << english.err;
  EXPECT_TRUE(Contains(english.out, "200412  20041201   20041231  open")) << english.out;
  const auto chinese = Volhost({"periods"}, {{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", ""}});
  EXPECT_TRUE(Contains(chinese.out, "200411  20041101  20041130  已结账")) << chinese.out;

  const auto set = Volhost({"params", "7:CARRYYEAREND=T"});
  // Success shows that the key is accepted by params. This test runs no carry-forward, so the
  // close below is still refused with status 1, even with the key set to T.
  EXPECT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(Volhost({"close", "--period", "200412"}).exitCode, 1)
      << "December is the year's last period: its balances must be zero all the same";
}

}  // namespace
