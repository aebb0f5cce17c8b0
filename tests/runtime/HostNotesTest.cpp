// What the host adds to the plug-in's warnings and messages: the open period, and the unposted
// vouchers with the command that posts them.
#include "SessionFixture.h"
#include "host/Errors.h"
#include "runtime/HostNotes.h"
#include "runtime/MessageCatalog.h"

namespace runtimetest {
namespace {

class HostNotesTest : public SessionTest {
 protected:
  ledger::ParameterLookup Parameters() {
    return [this](int node, const std::string& key) { return session->GetInfo(node, key); };
  }
  void Open(const std::string& year, const std::string& period, const std::string& calendar) {
    Exec("delete from HOSTPARAM");
    Parameter(7, "CFA002", year);
    Parameter(7, "CFA003", period);
    Parameter(7, "CFA005", calendar);
  }
};

TEST_F(HostNotesTest, TheOpenPeriodWithItsDays) {
  Open("2004", "02", "T");
  EXPECT_EQ(runtime::OpenPeriodNote(session->gateway(), Parameters()),
            "当前会计期间：2004年2月（2004年2月1日至2004年2月29日）。此前的期间已结账：凭证日期"
            "不可早于2004年2月1日。");
  // Periods of KJSNAB have their own dates.
  Open("2004", "13", "F");
  Period("2004", "13", "20041226", "20041231");
  EXPECT_EQ(runtime::OpenPeriodNote(session->gateway(), Parameters()),
            "当前会计期间：2004年第 13 期（2004年12月26日至2004年12月31日）。此前的期间已结账：凭证"
            "日期不可早于2004年12月26日。");
  Exec("delete from HOSTPARAM");
  EXPECT_THROW(runtime::OpenPeriodNote(session->gateway(), Parameters()), host::HostError);
}

// The first ten by date, how many more, and how to post them; posted vouchers and those of
// other periods are not named.
TEST_F(HostNotesTest, TheUnpostedVouchersOfTheOpenPeriodAndHowToPostThem) {
  Open("2004", "12", "T");
  EXPECT_EQ(runtime::UnpostedVouchersNote(session->gateway(), Parameters(), "--db a.sqlite"), "");
  for (int day = 12; day >= 1; --day) {
    char number[16], date[9];
    std::snprintf(number, sizeof number, "200412%08d", day);
    std::snprintf(date, sizeof date, "200412%02d", day);
    Header("01", number, date, "F");
  }
  Header("01", "20041200000099", "20041231", "T");
  Header("01", "20041100000001", "20041130", "F");
  std::string expected = "本期（2004年12月）有 12 张未记账凭证：\n";
  for (int day = 1; day <= 10; ++day)
    expected += "01-200412" + std::string(day < 10 ? "0000000" : "000000") + std::to_string(day) +
                "　2004年12月" + std::to_string(day) + "日\n";
  expected +=
      "……另有 2 张\n记账后再做损益结转：volhost post --db a.sqlite --period 200412（不需要的凭证"
      "用 volhost delete 删除）";
  EXPECT_EQ(runtime::UnpostedVouchersNote(session->gateway(), Parameters(), "--db a.sqlite"),
            expected);
}

// Through the session, as the form meets them: the date message with the open period under it,
// a warning; the unposted vouchers that validation 002 found.
TEST_F(HostNotesTest, TheSessionAddsThemWhereTheFormNeedsThem) {
  runtime::LoadMessageCatalog(VOLDA_SOURCE_DIR "/plugin/VOLDA28.messages");
  Open("2004", "12", "T");
  Header("01", "20041200000007", "20041215", "F");
  session->SetLedgerOption("--db demo.sqlite");
  session->QORMsgDlg("100001000", {"凭证日期不可小于结账年月!"}, 0, "");
  session->QORMsgDlg("203031003", {"结转凭证日期"}, 0, "");
  ASSERT_EQ(sink->entries().size(), 2u);
  EXPECT_EQ(sink->entries()[0].text, "凭证日期不可小于结账年月!");
  EXPECT_EQ(sink->entries()[0].kind, runtime::MessageKind::kWarning);
  EXPECT_EQ(sink->entries()[0].note, runtime::OpenPeriodNote(session->gateway(), Parameters()));
  EXPECT_EQ(session->messages()[0].note, sink->entries()[0].note);
  EXPECT_EQ(sink->entries()[1].note, "") << "a message without a note in its catalogue";
  const std::string unposted = session->ExplainValidation("KJSNDA", "002");
  EXPECT_NE(unposted.find("01-20041200000007　2004年12月15日"), std::string::npos) << unposted;
  EXPECT_NE(unposted.find("volhost post --db demo.sqlite --period 200412"), std::string::npos);
  EXPECT_EQ(session->ExplainValidation("KJSNAB", "001"), "");
}

}  // namespace
}  // namespace runtimetest
