// The form's layout, its start-up (attended and unattended) and its close, on a recording
// host.
#include <gtest/gtest.h>

#include <memory>

#include "data/Statements.h"
#include "host/Errors.h"
#include "plugin/FrmVOLda28.h"
#include "support/FakeDecoder.h"
#include "support/QtApp.h"

namespace volda28 {
namespace {

using testsupport::FakeGateway;

// A test first sets the answers of the fake decoder and its gateway, then starts a real
// TfrmVOLda28 on them, and last looks at the form's controls and at the calls recorded. SetUp
// holds the answers the tests share. Form() builds the form at its first call and registers the
// voucher types then, so VoucherTypes has to come before it. Values the form reads while starting,
// such as those in decoder.received, have to be set before BeforeStart.
class FormStart : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before a widget is made, and Form() makes widgets.
    testsupport::TestApp();
    // The first three values come out in the month field as 2004/01. T in CFA005 makes the periods
    // calendar months; the tests of ledger periods replace it.
    Ledger("CFA002", "2004");
    Ledger("CFA003", "01");
    Ledger("CAA003", "/");
    Ledger("CFA005", "T");
    // The account list answers with its columns and no rows.
    decoder.gateway.AddResult(
        "from KJSNBA AS A",
        FakeGateway::Texts(
            {"ANBA001", "ANBA004", "ANBA012", "ANBA017", "ANBA019", "ANBA018", "ANBA023", "ANBA031",
             "ANBA031C", "BNBA012", "BNBA017", "BNBA019", "BNBA018", "BNBA023"},
            {}));
  }

  // A second call with the same key replaces the value, which is how a test overrides SetUp.
  void Ledger(const std::string& key, const std::string& value) { decoder.info[{7, key}] = value; }

  // The ledger's voucher types (code, name) and the one marked default.
  void VoucherTypes(std::vector<std::vector<std::string>> all, std::string byDefault) {
    types = std::move(all);
    defaultType = std::move(byDefault);
  }

  TfrmVOLda28& Form() {
    if (!form) {
      std::vector<std::vector<std::string>> defaults;
      for (const auto& row : types)
        if (row[0] == defaultType) defaults.push_back(row);
      // The query for the default type gets the rows whose code equals defaultType, and the
      // general one gets them all. With an empty defaultType and no empty code, the first answer
      // has columns but no rows.
      decoder.gateway.AddResult("NUA016='T'", FakeGateway::Texts({"NUA001", "NUA002"}, defaults));
      decoder.gateway.AddResult("from KJSNUA", FakeGateway::Texts({"NUA001", "NUA002"}, types));
      form = std::make_unique<TfrmVOLda28>(decoder.Context());
    }
    return *form;
  }

  // The search is case-sensitive, so a fragment must be spelled as in the statement: CREATE TABLE,
  // but Drop Table.
  bool Executed(const std::string& fragment) const {
    for (const auto& call : decoder.gateway.executed)
      if (call.sql.find(fragment) != std::string::npos) return true;
    return false;
  }

  // Members are destroyed in reverse order, so the form goes before the decoder it was started on.
  // Keep the decoder declared above it.
  testsupport::FakeDecoder decoder;
  std::vector<std::vector<std::string>> types;
  std::string defaultType;
  std::unique_ptr<TfrmVOLda28> form;
};

TEST_F(FormStart, LayoutCaptionsAndButtons) {
  TfrmVOLda28& f = Form();
  EXPECT_EQ(f.objectName(), "frmVOLda28");
  const std::vector<std::pair<QPushButton*, QString>> buttons = {{f.btnPrior, "上一步"},
                                                                 {f.btnNext, "下一步"},
                                                                 {f.btnGenData, "生成凭证"},
                                                                 {f.btnExit, "退出"}};
  // Starting at -1 lets the first button stand at 0; from there each x must be greater than the
  // one before.
  int previousX = -1;
  // The positions checked below depend on the layout, so the form is given a size and shown first.
  f.resize(640, 460);
  f.show();
  for (const auto& [button, caption] : buttons) {
    EXPECT_EQ(button->text(), caption);
    EXPECT_EQ(button->size(), QSize(76, 28));
    EXPECT_GT(button->x(), previousX) << caption.toStdString() << " out of order";
    previousX = button->x();
  }
  EXPECT_GT(f.btnExit->x() + 76, f.pnlBar->width() - 30) << "buttons keep to the right";
  ASSERT_EQ(f.pgBatch->PageCount(), 2);
  EXPECT_EQ(f.pgBatch->Pages(0), f.tbsStep1);
  EXPECT_EQ(f.pgBatch->tabText(0), "选择结转类型");
  EXPECT_EQ(f.pgBatch->tabText(1), "生成凭证");
  EXPECT_EQ(f.lblMonth->text(), "转账年月");
  EXPECT_FALSE(f.txtMonth->isEnabled());
  EXPECT_EQ(f.lbl01->text(), "转帐凭证编码方式不能为：手动编号。");
  EXPECT_EQ(f.lbl02->text(), "本期有未记账凭证，无法做损益结转。");
  EXPECT_FALSE(f.img01->pixmap().isNull());
  EXPECT_FALSE(f.img02->pixmap().isNull());
  EXPECT_EQ(f.edDate->EditLabel()->text(), "结转凭证日期");
  EXPECT_EQ(f.lblVoucherType->text(), "结转凭证类别");
  EXPECT_EQ(f.chkType->text(), "按本期余额的相反方向结转");
  EXPECT_FALSE(f.chkType->Checked());
  EXPECT_TRUE(f.tbsStep1->isAncestorOf(f.gdData));
  EXPECT_TRUE(f.tbsStep1->isAncestorOf(f.txtMonth));
  // The list's type is spelled out because the pointers are to different widget classes, from
  // which none could be deduced.
  for (QWidget* control : std::initializer_list<QWidget*>{f.img01, f.lbl01, f.img02, f.lbl02,
                                                          f.edDate, f.cboVoucherType, f.chkType})
    EXPECT_TRUE(f.tbsStep2->isAncestorOf(control)) << control->objectName().toStdString();
}

TEST_F(FormStart, AttendedStartShowsPageOneWithDefaults) {
  // The default is the middle of three, so a form that simply took the first or last type would
  // fail.
  VoucherTypes({{"01", "记账凭证"}, {"02", "转账凭证"}, {"03", "收款凭证"}}, "02");
  TfrmVOLda28& f = Form();
  ASSERT_TRUE(f.BeforeStart());
  EXPECT_EQ(f.FStartState, 0);
  EXPECT_EQ(f.txtMonth->Text(), "2004/01");
  EXPECT_EQ(f.edDate->Text(), "20040131") << "calendar months: last day of the open month";
  ASSERT_EQ(f.cboVoucherType->ItemCount(), 3);
  // An item holds the name, a tab and the code. Once it is chosen, GetValue gives the code and
  // Text the name.
  EXPECT_EQ(f.cboVoucherType->Item(0), "记账凭证\t01");
  EXPECT_EQ(f.cboVoucherType->Item(2), "收款凭证\t03");
  EXPECT_EQ(f.cboVoucherType->GetValue(), "02");
  EXPECT_EQ(f.cboVoucherType->Text(), "转账凭证");
  EXPECT_EQ(f.pgBatch->ActivePageIndex(), 0);
  // Even the active page has its tab hidden, so the current page is told by its index.
  for (int page = 0; page < 2; ++page) EXPECT_FALSE(f.pgBatch->isTabVisible(page));
  EXPECT_FALSE(f.btnPrior->isEnabled());
  EXPECT_TRUE(f.btnNext->isEnabled());
  EXPECT_FALSE(f.btnGenData->isEnabled());
  EXPECT_TRUE(f.btnExit->isEnabled());
  EXPECT_EQ(decoder.setGridCalls, 1);
  EXPECT_TRUE(f.ADODataSet1->Active());
  EXPECT_EQ(f.gdData->DataSource(), f.DataSource1);
  EXPECT_TRUE(decoder.gateway.executed.empty()) << "an attended start writes nothing";
  EXPECT_FALSE(f.IsClosed());
}

TEST_F(FormStart, ARefusedBaseStartReadsNothingAndRunsNoQuery) {
  // The host's base form refuses to start without a connection.
  host::HostContext noConnection = decoder.Context();
  // The context is a copy, and the form is made here because Form() would pass the complete one.
  noConnection.connection = nullptr;
  TfrmVOLda28 refused(noConnection);
  EXPECT_FALSE(refused.BeforeStart());
  EXPECT_TRUE(decoder.receivedAsked.empty());
  EXPECT_TRUE(decoder.sqlData.empty());
  EXPECT_TRUE(decoder.gateway.queried.empty());
  EXPECT_EQ(refused.txtMonth->Text(), "");
  EXPECT_EQ(refused.cboVoucherType->ItemCount(), 0);
}

TEST_F(FormStart, WithoutADefaultTypeNothingIsPreselected) {
  VoucherTypes({{"01", "记账凭证"}}, "");
  ASSERT_TRUE(Form().BeforeStart());
  EXPECT_EQ(form->cboVoucherType->ItemCount(), 1);
  EXPECT_EQ(form->cboVoucherType->GetValue(), "");
}

TEST_F(FormStart, PeriodsFromTheLedgerGiveTheOpenPeriodsLastDate) {
  Ledger("CFA005", "F");
  // The 25th differs from the calendar's 20040131, so the date shown can have come only from this
  // answer, which is asked for with the year and month.
  decoder.validationResults["KJSNAB/001"] = "20040125";
  ASSERT_TRUE(Form().BeforeStart());
  EXPECT_EQ(form->edDate->Text(), "20040125");
  ASSERT_EQ(decoder.validations.size(), 1u);
  EXPECT_EQ(decoder.validations[0].values, (host::TextList{"2004", "01"}));
  EXPECT_EQ(decoder.validations[0].fields, (host::TextList{"NAB004"}));
}

TEST_F(FormStart, PeriodsFromTheLedgerWithoutTheOpenPeriodLeaveTheDateEmpty) {
  // A lower-case t does not count as T: the date stays empty where calendar months would give
  // 20040131. No answer is set for the period here.
  Ledger("CFA005", "t");
  ASSERT_TRUE(Form().BeforeStart());
  EXPECT_EQ(form->edDate->Text(), "");
}

// An unattended start whose received date cannot be a voucher date stops before the
// generation: nothing is written and the error reaches the host.
class BadReceivedDate : public FormStart, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadReceivedDate, IsRefusedBeforeAnythingIsWritten) {
  decoder.received["_Parent"] = "VOLDA27";
  decoder.received["_ParamValue1"] = GetParam();
  // The main query has a row to give, so an empty result cannot be what holds the generation back.
  decoder.gateway.AddResult(data::kMainQuery, FakeGateway::Rows(1));
  try {
    Form().BeforeStart();
    FAIL() << "accepted " << GetParam();
  } catch (const host::HostError& e) {
    EXPECT_EQ(std::string(e.what()),
              std::string("The voucher date received is not a calendar date: '") + GetParam() +
                  "'; no voucher was made");
  }
  EXPECT_TRUE(decoder.gateway.executed.empty());
  // The refusal comes before a transaction is even begun.
  EXPECT_EQ(decoder.gateway.begins, 0);
}

// The long ones fail in different ways: February 2004 has 29 days, X is no digit, 200401311 has
// nine characters, and there is no month 13.
INSTANTIATE_TEST_SUITE_P(Dates, BadReceivedDate,
                         ::testing::Values("20040230", "2004013X", "200401311", "20041301",
                                           // short texts too: they would become the date
                                           "2004", "20049", "2004x", "2"));

TEST_F(FormStart, UnattendedStartGeneratesAndCloses) {
  VoucherTypes({{"01", "记账凭证"}}, "01");
  decoder.received["_Parent"] = "X";
  decoder.received["_ParamValue1"] = "20031231";  // before the open period: nothing refuses it
  decoder.gateway.AddResult(data::kMainQuery, FakeGateway::Rows(1));
  ASSERT_TRUE(Form().BeforeStart());
  // The month follows the received date, not the ledger's open period of 2004/01.
  EXPECT_EQ(form->txtMonth->Text(), "2003/12");
  EXPECT_EQ(form->edDate->Text(), "20031231");
  // Nobody calls Close here; the form has closed itself within BeforeStart.
  EXPECT_TRUE(form->IsClosed());
  EXPECT_TRUE(Executed("CREATE TABLE #TMPNDB")) << "the generation ran";
  EXPECT_TRUE(Executed("Drop Table #TMPNDB")) << "the close dropped the working table";
  EXPECT_TRUE(decoder.messages.empty()) << "an unattended run shows no message";
}

TEST_F(FormStart, CloseWithoutAGenerationDropsNothing) {
  ASSERT_TRUE(Form().BeforeStart());
  form->Close();
  EXPECT_TRUE(form->IsClosed());
  EXPECT_FALSE(Executed("Drop Table"));
}

TEST_F(FormStart, CloseDropsTheWorkingTableTheFormMade) {
  ASSERT_TRUE(Form().BeforeStart());
  form->CreateWorkTable();
  ASSERT_TRUE(Executed("CREATE TABLE"));
  form->Close();
  // back() on an empty vector is undefined, so this check has to stop the test first.
  ASSERT_FALSE(decoder.gateway.executed.empty());
  EXPECT_EQ(decoder.gateway.executed.back().sql, data::kDropWorkTable);
  EXPECT_TRUE(decoder.gateway.executed.back().params.empty());
}

TEST_F(FormStart, AFailedDropKeepsTheFormOpen) {
  ASSERT_TRUE(Form().BeforeStart());
  form->CreateWorkTable();
  // The hook is set after the working table was made, so it is the drop that fails.
  decoder.gateway.onExecute = [](const FakeGateway::Call&) {
    throw host::DbError("connection lost");
  };
  EXPECT_THROW(form->Close(), host::DbError);
  EXPECT_FALSE(form->IsClosed());
}

TEST_F(FormStart, AFailedWorkTableIsSilentAndNotDropped) {
  ASSERT_TRUE(Form().BeforeStart());
  // Here the creation alone fails. CreateWorkTable must keep the error to itself, or the test
  // would end at the call.
  decoder.gateway.onExecute = [](const FakeGateway::Call& call) {
    if (call.sql.find("CREATE TABLE") != std::string::npos) throw host::DbError("no rights");
  };
  form->CreateWorkTable();
  // With the hook gone a drop could succeed, so its absence below shows that Close leaves alone a
  // table that was never made.
  decoder.gateway.onExecute = nullptr;
  form->Close();
  EXPECT_FALSE(Executed("Drop Table #TMPNDB"));
  EXPECT_TRUE(decoder.messages.empty());
}

TEST_F(FormStart, MainQueryIsOneRow) {
  Form().MakeMainSQLCommand();
  EXPECT_EQ(form->MainSQL, " select 1 ");
}

}  // namespace
}  // namespace volda28
