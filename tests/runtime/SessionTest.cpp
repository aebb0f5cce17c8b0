// The session's TurDECoder operations on a real ledger.
#include <QLabel>
#include <sstream>

#include "SessionFixture.h"
#include "host/Controls.h"
#include "host/DataSet.h"
#include "host/Errors.h"
#include "host/ResultPacket.h"
#include "runtime/VoucherPrinter.h"

namespace runtimetest {
namespace {

// An override counts because it was set, not because it has text: with 2004 stored, an empty
// override gives an empty result. With neither a row nor an override the result is empty too.
TEST_F(SessionTest, ParameterOverridesWinOverTheLedger) {
  struct Case {
    const char* name;
    const char* stored;    // HOSTPARAM 7/CFA002, nullptr: no row
    const char* override;  // set for this run, nullptr: none
    const char* expected;
  } cases[] = {
      {"stored only", "2004", nullptr, "2004"},
      {"override wins", "2004", "2005", "2005"},
      {"an empty override still wins", "2004", "", ""},
      {"override without a row", nullptr, "2006", "2006"},
      {"neither", nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    // Each case needs a new ledger and session, or the rows and overrides of the case before it
    // would still count.
    SetUp();
    if (c.stored) Parameter(7, "CFA002", c.stored);
    if (c.override) session->SetParameter(7, "CFA002", c.override);
    EXPECT_EQ(session->GetInfo(7, "CFA002"), c.expected) << c.name;
    EXPECT_EQ(session->GetInfo(1, "CFA002"), "") << c.name << ": nodes are kept apart";
  }
}

// The same lookup is made before and after SetUser, so a user set late still replaces the stored
// one.
TEST_F(SessionTest, UserFromTheCommandLineWinsOverTheLedger) {
  Parameter(1, "ID", "admin");
  EXPECT_EQ(session->GetInfo(1, "ID"), "admin");
  session->SetUser("li");
  EXPECT_EQ(session->GetInfo(1, "ID"), "li");
}

// A value received as empty and a value never received read the same, so a caller cannot tell them
// apart through GetReceiveValue.
TEST_F(SessionTest, ReceivedValuesAreEmptyUnlessGiven) {
  session->SetReceiveValue("_Parent", "CLI");
  session->SetReceiveValue("_ParamValue1", "");
  EXPECT_EQ(session->GetReceiveValue("_Parent"), "CLI");
  EXPECT_EQ(session->GetReceiveValue("_ParamValue1"), "");
  EXPECT_EQ(session->GetReceiveValue("_Other"), "");
}

TEST_F(SessionTest, SqlDataPacketKeepsTypesSizesAndNulls) {
  // The first row stores an empty text in NUA007 and the second leaves the column out, which makes
  // it NULL. The packet must keep the two apart.
  Exec("insert into KJSNUA (NUA001, NUA002, NUA006, NUA007) values ('01', '记账凭证', '2', '')");
  Exec("insert into KJSNUA (NUA001, NUA002, NUA006) values ('02', '转账凭证', '4')");
  const auto packet = session->GetSQLData(
      {"select NUA001, NUA007 from KJSNUA where NUA001 >= :NUA001 order by NUA001", {"01"}}, 0);
  const auto data = host::DecodeResultPacket(packet);
  ASSERT_EQ(data.fields.size(), 2u);
  EXPECT_EQ(data.fields[0].name, "NUA001");
  EXPECT_EQ(data.fields[0].type, host::FieldType::Text);
  EXPECT_EQ(data.fields[0].dataSize, 3);  // varchar(2) + 1
  ASSERT_EQ(data.rows.size(), 2u);
  EXPECT_EQ(data.rows[0][1], host::DbValue(std::string()));
  EXPECT_EQ(data.rows[1][1], host::DbValue());  // NULL stays NULL
}

TEST_F(SessionTest, QueryViewsStayValidForTheSession) {
  host::NamedValues row;
  // The values are added in the opposite order to the statement's columns, so the insert is right
  // only if they are matched by name.
  row.Add("NUA002", std::string("记账凭证")).Add("NUA001", std::string("01"));
  session->ExecuteSQL("insert into KJSNUA (NUA001, NUA002) values (:NUA001, :NUA002)", &row);
  auto* first = session->DoMyQuery("select NUA001, NUA002 from KJSNUA");
  // The first view is read after this second query has run, so a new query must neither reuse nor
  // invalidate an earlier view.
  auto* second = session->DoMyQuery({"select NUA002 from KJSNUA where NUA001 = :A", {"01"}});
  ASSERT_NE(first, second);
  EXPECT_EQ(first->RecordCount(), 1);
  EXPECT_EQ(first->FieldByName("NUA002").AsString(), "记账凭证");
  EXPECT_EQ(second->Fields(0).AsString(), "记账凭证");
}

// Errors from these direct calls are thrown to the caller, which has to handle them.
TEST_F(SessionTest, DatabaseErrorsReachTheCaller) {
  EXPECT_THROW(session->ExecuteSQL("insert into NOSUCHTABLE (A) values (1)"), host::DbError);
  EXPECT_THROW(session->GetSQLData("select NOSUCHCOLUMN from KJSNUA", 0), host::DbError);
}

// Looks a period up by year and number and returns the requested fields, joined by a hyphen when
// there are two. A period that is not there gives an empty text, while a wrong number of keys or
// an unknown field throws. The table name may be in lower case.
TEST_F(SessionTest, PeriodEndValidation) {
  Period("2004", "03", "20040301", "20040331");
  EXPECT_EQ(session->OpenValidate("KJSNAB", "001", {"2004", "03"}, {"NAB004"}, "", false),
            "20040331");
  EXPECT_EQ(session->OpenValidate("KJSNAB", "001", {"2004", "04"}, {"NAB004"}, "", false), "");
  EXPECT_EQ(session->OpenValidate("kjsnab", "001", {"2004", "03"}, {"NAB003", "NAB004"}, "", false),
            "20040301-20040331");
  EXPECT_THROW(session->OpenValidate("KJSNAB", "001", {"2004"}, {"NAB004"}, "", false),
               host::HostError);
  EXPECT_THROW(session->OpenValidate("KJSNAB", "001", {"2004", "03"}, {"NAB009"}, "", false),
               host::HostError);
}

// Table and code are checked as a pair: 001 is accepted for KJSNAB but refused for KJSNDA.
TEST_F(SessionTest, UnknownValidationsAreRefused) {
  EXPECT_THROW(session->OpenValidate("KJSNAB", "009", {}, {}, "", false), host::HostError);
  EXPECT_THROW(session->OpenValidate("KJSNDA", "001", {"2004", "03"}, {}, "", false),
               host::HostError);
}

// The open period is March 2004. KJSNAB's period 03 runs from 26 February to 25 March, so
// the calendar month and the ledger's period hold different vouchers.
TEST_F(SessionTest, UnpostedVoucherValidation) {
  struct Voucher {
    const char* type;
    const char* number;
    const char* date;
    const char* posted;
  };
  struct Case {
    const char* name;
    // T takes the calendar month. The cases with F and N take the dates of the ledger's period
    // instead.
    const char* calendarPeriods;  // CFA005
    std::vector<Voucher> vouchers;
    // The type and number of the unposted voucher, joined by a hyphen, or empty when there is none
    // in the range.
    const char* expected;
  } cases[] = {
      {"calendar month, posted only", "T", {{"01", "A1", "20040310", "T"}}, ""},
      {"calendar month, unposted",
       "T",
       {{"01", "A1", "20040310", "T"}, {"01", "A2", "20040331", "F"}},
       "01-A2"},
      {"calendar month ignores the ledger's period",
       "T",
       {{"02", "B1", "20040227", "F"}, {"02", "B2", "20040401", ""}},
       ""},
      {"ledger period, unposted at its start",
       "F",
       {{"02", "B1", "20040226", "F"}, {"01", "A2", "20040328", "F"}},
       "02-B1"},
      {"ledger period, an empty flag is unposted", "F", {{"01", "A3", "20040325", ""}}, "01-A3"},
      {"ledger period, a lower-case t is unposted", "N", {{"01", "A4", "20040301", "t"}}, "01-A4"},
      {"ledger period, outside it", "F", {{"01", "A2", "20040328", "F"}}, ""},
  };
  for (const auto& c : cases) {
    SetUp();
    // CFA002 and CFA003 name the open period as year and month. In the case with B1 and A2, the
    // setting F gives the range 20040226 to 20040325: B1 of 20040226 lies inside it and is
    // reported, while A2 of 20040328 is in March but after the end.
    Parameter(7, "CFA002", "2004");
    Parameter(7, "CFA003", "03");
    Parameter(7, "CFA005", c.calendarPeriods);
    Period("2004", "03", "20040226", "20040325");
    for (const auto& v : c.vouchers) Header(v.type, v.number, v.date, v.posted);
    EXPECT_EQ(session->OpenValidate("KJSNDA", "002", {}, {"NDA001", "NDA002"}, "", false),
              c.expected)
        << c.name;
  }
}

// No KJSNAB row is stored here, so with F there are no period dates to search between. The result
// is empty, not an error, although an unposted voucher exists.
TEST_F(SessionTest, UnpostedValidationWithoutTheLedgerPeriodFindsNothing) {
  Parameter(7, "CFA002", "2004");
  Parameter(7, "CFA003", "03");
  Parameter(7, "CFA005", "F");
  Header("01", "A1", "20040310", "F");
  EXPECT_EQ(session->OpenValidate("KJSNDA", "002", {}, {"NDA001", "NDA002"}, "", false), "");
  // The run's parameters decide: with calendar months the voucher counts.
  session->SetParameter(7, "CFA005", "T");
  EXPECT_EQ(session->OpenValidate("KJSNDA", "002", {}, {"NDA001", "NDA002"}, "", false), "01-A1");
}

// Reads the stored confirmations back in key order, so that tests can address rows and columns by
// index.
std::vector<std::vector<host::DbValue>> Confirmations(runtime::Session& session) {
  return host::DecodeResultPacket(
             session.GetSQLData("select CNF001, CNF002, CNF003, CNF004, CNF005, CNF006, CNF007 "
                                "from HOSTCONFIRM order by CNF001, CNF002",
                                0))
      .rows;
}

TEST_F(SessionTest, ConfirmationIsStoredAndReplaced) {
  // The two keys go to CNF001 and CNF002 and the four values to CNF003 to CNF006. The session adds
  // the time in CNF007 itself.
  session->DoConfirm(true, {"20041231", "admin", "volda04", ""}, {"01", "20041200000001"});
  auto rows = Confirmations(*session);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], host::DbValue(std::string("01")));
  EXPECT_EQ(rows[0][1], host::DbValue(std::string("20041200000001")));
  EXPECT_EQ(rows[0][2], host::DbValue(std::string("20041231")));
  EXPECT_EQ(rows[0][3], host::DbValue(std::string("admin")));
  EXPECT_EQ(rows[0][4], host::DbValue(std::string("volda04")));
  EXPECT_EQ(rows[0][5], host::DbValue(std::string()));  // an empty text, not NULL
  // The type is asserted first because std::get throws when the variant holds something else, such
  // as NULL.
  ASSERT_TRUE(std::holds_alternative<std::string>(rows[0][6]));
  EXPECT_EQ(std::get<std::string>(rows[0][6]).size(), 23u);  // yyyy-MM-dd hh:mm:ss.zzz

  // The same two keys again: the row is replaced, so there is still one, now with the user li.
  session->DoConfirm(true, {"20041231", "li", "volda04", "again"}, {"01", "20041200000001"});
  rows = Confirmations(*session);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][3], host::DbValue(std::string("li")));

  // With false the confirmation for these keys is removed, and no values are needed.
  session->DoConfirm(false, {}, {"01", "20041200000001"});
  EXPECT_TRUE(Confirmations(*session).empty());
}

// The first call lacks the second key and the other lacks the fourth value. Both throw, and
// neither leaves a row behind.
TEST_F(SessionTest, ConfirmationNeedsTwoKeysAndFourValues) {
  EXPECT_THROW(session->DoConfirm(true, {"20041231", "admin", "volda04", ""}, {"01"}),
               host::HostError);
  EXPECT_THROW(session->DoConfirm(true, {"20041231", "admin", "volda04"}, {"01", "X"}),
               host::HostError);
  EXPECT_TRUE(Confirmations(*session).empty());
}

TEST_F(SessionTest, CodedMessagesAreFormattedShownAndRecorded) {
  // The recording sink gives this answer, and QORMsgDlg must pass it back to its caller unchanged.
  sink->answer = 6;
  EXPECT_EQ(session->QORMsgDlg("203031003", {"结转凭证日期"}, 0, ""), 6);
  // The session keeps the code and arguments along with the finished text, and the sink receives
  // the same text.
  ASSERT_EQ(session->messages().size(), 1u);
  EXPECT_EQ(session->messages()[0].code, "203031003");
  EXPECT_EQ(session->messages()[0].args, host::TextList{"结转凭证日期"});
  EXPECT_EQ(session->messages()[0].text, "结转凭证日期不能为空。");
  ASSERT_EQ(sink->entries().size(), 1u);
  EXPECT_EQ(sink->entries()[0].text, "结转凭证日期不能为空。");
}

TEST_F(SessionTest, StreamSinkWritesCodedLines) {
  std::ostringstream out;
  runtime::StreamMessageSink stream(out);
  stream.ShowMessage("320101001", "没有需要结转的损益科目余额。", 0,
                     runtime::MessageKind::kInformation, "");
  // The detail text is split at its line break, and each part gets a line of its own indented by
  // two spaces. The message before it has an empty detail and adds no such line.
  stream.ShowMessage("100001000", "凭证日期不可小于结账年月!", 0, runtime::MessageKind::kWarning,
                     "当前会计期间：2004年12月\n此前已结账");
  // Of the two texts in the error, the stream shows the second.
  stream.ShowError({"账套数据库操作失败。", "boom"});
  EXPECT_EQ(out.str(),
            "[320101001] 没有需要结转的损益科目余额。\n[100001000] 凭证日期不可小于结账年月!\n"
            "  当前会计期间：2004年12月\n  此前已结账\nvolhost: error: boom\n");
}

// HandleException does not rethrow: it sets the error flag, keeps the text and shows it. The
// entry's empty code tells it from a coded message.
TEST_F(SessionTest, HandledErrorsAreShownAndRemembered) {
  EXPECT_FALSE(session->errorReached());
  session->HandleException(host::DbError("disk full"));
  EXPECT_TRUE(session->errorReached());
  EXPECT_EQ(session->errors(), std::vector<std::string>{"disk full"});
  ASSERT_EQ(sink->entries().size(), 1u);
  EXPECT_EQ(sink->entries()[0].code, "");
  EXPECT_EQ(sink->entries()[0].text, "disk full");
}

TEST_F(SessionTest, PutDatasWritesTheFirstTextControl) {
  host::TurDateEdit date;
  host::TurEdit edit;
  QLabel label("keep");
  date.SetText("20040131");
  session->PutDatas("20040215", &date, nullptr, nullptr);
  EXPECT_EQ(date.Text(), "20040215");
  session->PutDatas("", &date, nullptr, nullptr);  // a cancelled lookup
  EXPECT_EQ(date.Text(), "20040215");
  // Both controls could take the text, but the first one gets it and the date keeps its value.
  session->PutDatas("abc", &edit, &date, nullptr);
  EXPECT_EQ(edit.Text(), "abc");
  EXPECT_EQ(date.Text(), "20040215");
  session->PutDatas("x", &label, nullptr, nullptr);  // not a text control
  EXPECT_EQ(label.text().toStdString(), "keep");
  // A call without any control must be harmless.
  session->PutDatas("x", nullptr, nullptr, nullptr);
}

TEST_F(SessionTest, CalendarIsReplaceableAndHeadlessKeepsTheDate) {
  // With no calendar set, a headless session hands back the date it was given.
  EXPECT_EQ(session->OpenPartner("UWCALENDAR", {"20040131"}), "20040131");
  std::string shown;
  // The callback receives the current date, and what it returns becomes the result of OpenPartner.
  // It holds a reference to the local text, so it must not be called after this test ends.
  session->SetCalendar([&shown](const std::string& current) {
    shown = current;
    return std::string("20040215");
  });
  EXPECT_EQ(session->OpenPartner("UWCALENDAR", {"20040131"}), "20040215");
  EXPECT_EQ(shown, "20040131");
  EXPECT_THROW(session->OpenPartner("UWCALENDAR", {}), host::HostError);
  // The call without arguments counts as well: a partner call is recorded even when it throws.
  ASSERT_EQ(session->partnerCalls().size(), 3u);
  EXPECT_EQ(session->partnerCalls()[1].module, "UWCALENDAR");
  EXPECT_EQ(session->partnerCalls()[1].args, host::TextList{"20040131"});
}

TEST_F(SessionTest, HeadlessVoucherModulePrintsTheVoucher) {
  Header("01", "20041200000001", "20041231", "F");
  std::ostringstream out;
  // The session is given a pointer to the stream, so the stream has to outlive the calls that
  // print.
  session->SetVoucherOutput(&out);
  EXPECT_EQ(session->OpenPartner("VOLDA09", {"01", "20041200000001"}), "");
  // Comparing with VoucherText ties the module's output to that function without repeating the
  // layout here.
  EXPECT_EQ(out.str(), runtime::VoucherText(session->gateway(), "01", "20041200000001"));
  EXPECT_THROW(session->OpenPartner("VOLDA09", {"01", "NOSUCH"}), host::HostError);
  EXPECT_THROW(session->OpenPartner("VOLDA77", {"01"}), host::HostError);
  // One call succeeded and two threw, one of them for a module the session does not know, and all
  // three are recorded.
  ASSERT_EQ(session->partnerCalls().size(), 3u);
  EXPECT_EQ(session->partnerCalls()[0].args, (host::TextList{"01", "20041200000001"}));
}

// Several vouchers of one generation: one line each with the totals of its header and the
// count of its lines, in the order given, whatever other vouchers lie between them; a number
// that is not there fails the printout as one voucher's does.
TEST_F(SessionTest, HeadlessVoucherModuleListsSeveralVouchers) {
  Header("01", "20041200000001", "20041231", "F");
  // This voucher and the next share a number under different types and lie between the two that
  // are asked for, so a search by range or by number alone would list too much.
  Header("01", "20041200000002", "20041231", "T");
  Header("02", "20041200000002", "20041231", "F");
  Header("01", "20041200000003", "20041231", "F");
  Exec(
      "insert into KJSNDB (NDB001, NDB002, NDB003, NDB006, NDB010) values"
      " ('01', '20041200000003', '001', 1, 12.5), ('01', '20041200000003', '002', -1, 12.5)");
  // The totals are set on the header separately from the lines. Voucher 3 therefore prints 12.50
  // on both sides with 2 lines, while voucher 1 has neither and prints 0.00 and 0.
  Exec("update KJSNDA set NDA007 = 12.5, NDA008 = 12.5 where NDA002 = '20041200000003'");
  std::ostringstream out;
  session->SetVoucherOutput(&out);
  // The first argument is the type shared by the numbers after it. Voucher 3 is asked for before
  // voucher 1, so the output cannot be in number order.
  EXPECT_EQ(session->OpenPartner("VOLDA09", {"01", "20041200000003", "20041200000001"}), "");
  EXPECT_EQ(
      out.str(),
      "凭证               日期            借方合计        贷方合计  记账    制单       行数\n"
      "01-20041200000003  20041231            12.50           12.50  未记账                2\n"
      "01-20041200000001  20041231             0.00            0.00  未记账                0\n"
      "共 2 张凭证\n");
  // The first number exists and the second does not, so one missing voucher is enough to make the
  // whole call throw.
  EXPECT_THROW(session->OpenPartner("VOLDA09", {"01", "20041200000001", "20041200000009"}),
               host::HostError);
}

// SetGrid writes the colours into the grid it is given. Index fields and fixed fields share one
// colour.
TEST_F(SessionTest, GridGetsTheHostColours) {
  host::TurDBGrid grid;
  session->SetGrid(&grid);
  EXPECT_EQ(grid.TitleColor, host::ColorFromTColor(14335898));
  EXPECT_EQ(grid.IndexFieldColor, QColor(190, 216, 238));
  EXPECT_EQ(grid.FixedFieldColor, QColor(190, 216, 238));
  EXPECT_EQ(grid.ReadOnlyFieldColor, QColor(Qt::black));
}

TEST_F(SessionTest, HandlesNameLiveSessionsOnly) {
  EXPECT_EQ(runtime::Session::FromHandle(session->handle()), session.get());
  // The handle is copied now because the session is gone by the time it is looked up again.
  const auto handle = session->handle();
  // A second session on the same ledger file, alive together with the first, must have a handle of
  // its own.
  auto other = std::make_unique<runtime::Session>(
      sqldb::OpenSqliteGateway(path), std::make_unique<runtime::RecordingMessageSink>(), true);
  EXPECT_NE(other->handle(), handle);
  EXPECT_EQ(runtime::Session::FromHandle(other->handle()), other.get());
  // Destroying the session ends its handle: a later lookup gives null and not a dangling pointer.
  // Zero finds no session either.
  session.reset();
  EXPECT_EQ(runtime::Session::FromHandle(handle), nullptr);
  EXPECT_EQ(runtime::Session::FromHandle(0), nullptr);
}

}  // namespace
}  // namespace runtimetest
