// The ways a generation ends before or instead of a voucher, and the retry of a voucher
// number that another workstation took, on a recording host.
#include <gtest/gtest.h>

#include <memory>

#include "data/Statements.h"
#include "generation/CarryForward.h"
#include "host/Errors.h"
#include "plugin/FrmVOLda28.h"
#include "support/FakeDecoder.h"
#include "support/QtApp.h"

namespace volda28 {
namespace {

using testsupport::FakeGateway;

// `count` balance rows of one income account each, in distinct departments.
host::ResultData BalanceRows(int count) {
  // Rows differ only in NFA006 ("D0", "D1" and so on), so they stay separate balances of account
  // 5101. A count of 0 gives a result that has the columns but no rows.
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < count; ++i)
    rows.push_back({"-100", "-100", "0", "5101", "RMB", "",     "D" + std::to_string(i),
                    "",     "",     "",  "-1",   "F",   "3131", "F",
                    "F",    "F",    "F", "F",    "",    "F"});
  // Values are matched to these names by position, 20 on each side: the "-1" above falls under
  // ANBA008 and "3131" under BNBA001. Adding a column means extending both lists at the same
  // place.
  host::ResultData data = FakeGateway::Texts(
      {"AMOUNTBB", "AMOUNTYB", "NUM",     "NFA001",  "NFA004",  "NFA005",  "NFA006",
       "NFA007",   "NFA008",   "NFA009",  "ANBA008", "ANBA015", "BNBA001", "BNBA012",
       "BNBA013",  "BNBA015",  "BNBA017", "BNBA018", "BNBA023", "BNBA019"},
      rows);
  return data;
}

class GenerationPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before any widget exists, so this comes before the form is
    // built.
    testsupport::TestApp();
    form = std::make_unique<TfrmVOLda28>(decoder.Context());
    form->txtMonth->SetText("2004/05");
    // The item carries the code 02 after the tab, while the box is set to the part before it. The
    // form's runs therefore work with type 02, the same code Unattended passes directly.
    form->cboVoucherType->AddItem("转账凭证\t02");
    form->cboVoucherType->SetText("转账凭证");
    form->edDate->SetText("20040531");
  }

  // Counts recorded statements containing the fragment, case-sensitively. A statement for which
  // onExecute throws is not among them: in IsAllocatedAgain three header inserts are tried but
  // this returns 1.
  int Executions(const std::string& fragment) const {
    int n = 0;
    for (const auto& call : decoder.gateway.executed)
      if (call.sql.find(fragment) != std::string::npos) ++n;
    return n;
  }
  // Finds the first balance query by its lower-case sum, or returns nullptr if none was sent,
  // which tests use to show that a run stopped earlier. The pointer leads into the gateway's
  // recording, so read it before starting another generation.
  const FakeGateway::Call* BalanceQuery() const {
    for (const auto& call : decoder.gateway.queried)
      if (call.sql.find("sum(NFA011-NFA012)") != std::string::npos) return &call;
    return nullptr;
  }

  // The core as a calling module starts it, with the transfer month the form shows.
  CarryForwardOutcome Unattended() {
    // Bypasses the form's DoMyBatch, so form->LastOutcome() says nothing about this run. The month
    // is read from txtMonth at the time of the call, so a test that clears the box changes this
    // request too.
    CarryForwardRequest request;
    request.way = Way::kUnattended;
    request.transferMonth = form->txtMonth->Text();
    request.voucherDate = "20040531";
    request.voucherType = "02";
    return CarryForward(request, decoder, "");
  }

  // Members are destroyed in reverse order: the form, built on decoder.Context(), goes before the
  // decoder it uses. Keep this order.
  testsupport::FakeDecoder decoder;
  std::unique_ptr<TfrmVOLda28> form;
};

TEST_F(GenerationPaths, BalanceQueryCoversJanuaryToTheTransferMonth) {
  form->DoMyBatch();
  const FakeGateway::Call* query = BalanceQuery();
  ASSERT_NE(query, nullptr);
  ASSERT_GE(query->params.size(), 2u);
  // The period bounds are the last two parameters, so they are indexed from the end and parameters
  // before them may change. "2004/05" becomes 200401, the January of that year, and 200405.
  EXPECT_EQ(std::get<std::string>(query->params[query->params.size() - 2]), "200401");
  EXPECT_EQ(std::get<std::string>(query->params.back()), "200405");
  const std::string& sql = query->sql;
  // The clause is 32 characters long, so finding it at size() - 32 proves that it ends the
  // statement. If its text changes, the number must change with it.
  EXPECT_EQ(sql.rfind(" HAVING SUM(NFA011-NFA012) <> 0 "), sql.size() - 32) << sql;
  EXPECT_NE(sql.find(data::kGroupBalances), std::string::npos);
}

TEST_F(GenerationPaths, EmptyTransferMonthAttendedAsksForTheMonth) {
  form->txtMonth->SetText("");
  form->DoMyBatch();
  ASSERT_EQ(decoder.messages.size(), 1u);
  EXPECT_EQ(decoder.messages[0].code, "200011000");
  EXPECT_EQ(decoder.messages[0].args, (host::TextList{"会计年月设置 "}));
  EXPECT_EQ(BalanceQuery(), nullptr);
  // The month is checked before the transaction opens, so there is nothing to roll back.
  EXPECT_EQ(decoder.gateway.begins, 0);
}

TEST_F(GenerationPaths, EmptyTransferMonthUnattendedQueriesWithTheKeysAsTheyAre) {
  form->txtMonth->SetText("");
  Unattended();
  EXPECT_TRUE(decoder.messages.empty());
  const FakeGateway::Call* query = BalanceQuery();
  ASSERT_NE(query, nullptr);
  // With no month the year part is empty too: the lower bound shrinks to the bare "01" and the
  // upper one to an empty text. The unattended path sends these instead of stopping.
  EXPECT_EQ(std::get<std::string>(query->params[query->params.size() - 2]), "01");
  EXPECT_EQ(std::get<std::string>(query->params.back()), "");
}

TEST_F(GenerationPaths, NoBalanceRowsWritesNothing) {
  decoder.gateway.AddResult("FROM KJSNFA", BalanceRows(0));
  form->DoMyBatch();
  EXPECT_EQ(decoder.MessageCodes(), (std::vector<std::string>{"320101001"}));
  EXPECT_TRUE(decoder.messages[0].args.empty());
  EXPECT_EQ(Executions("insert"), 0);
  EXPECT_TRUE(form->LastOutcome().vouchers.empty());

  // Cleared so that the emptiness check below sees just what the unattended run adds, not the
  // message of the attended one.
  decoder.messages.clear();
  EXPECT_EQ(Unattended().kind, CarryForwardOutcome::Kind::kNothingToCarry);
  EXPECT_TRUE(decoder.messages.empty()) << "an unattended run shows no message";
  form->DoMyBatch();
  // By now three generations have used this gateway, two through the form and one directly, and
  // the table was created once.
  EXPECT_EQ(Executions("CREATE TABLE"), 1) << "the second generation reuses the working table";
}

TEST_F(GenerationPaths, FiveHundredBalanceRowsAttendedAreRefusedSilently) {
  // 500 is the smallest count that is refused, one above the limit of 499 named in the message.
  decoder.gateway.AddResult("FROM KJSNFA", BalanceRows(500));
  // The user has already been told by the message, so the run ends with EAbort and not with an
  // error that carries its own text.
  EXPECT_THROW(form->DoMyBatch(), host::EAbort);
  ASSERT_EQ(decoder.messages.size(), 1u);
  EXPECT_EQ(decoder.messages[0].code, "320101003");
  EXPECT_EQ(decoder.messages[0].args, (host::TextList{"500", "499"}));
  EXPECT_EQ(Executions("insert"), 0);
  EXPECT_EQ(decoder.gateway.commits, 0);
  EXPECT_FALSE(decoder.gateway.inTransaction()) << "no dialog while the ledger is locked";
}

TEST_F(GenerationPaths, FiveHundredBalanceRowsUnattendedReachTheCaller) {
  decoder.gateway.AddResult("FROM KJSNFA", BalanceRows(500));
  try {
    Unattended();
    // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
    FAIL() << "no error";
  } catch (const host::HostError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("500"), std::string::npos) << message;
    EXPECT_NE(message.find("499"), std::string::npos) << message;
  }
  EXPECT_TRUE(decoder.messages.empty());
  EXPECT_EQ(Executions("insert"), 0);
}

TEST_F(GenerationPaths, NumberingRefusesNamesThatAreNotPlainIdentifiers) {
  for (const auto& [table, column] : std::vector<std::pair<std::string, std::string>>{
           {"KJSNDA where 1=1 --", "NDA002"}, {"KJSNDA", "NDA002)"}, {"", "NDA002"}}) {
    // Table and column names become part of the SQL text, where parameters cannot stand, so they
    // are checked before a query is built. The cases are trailing SQL after the table, a stray
    // bracket in the column and an empty table.
    EXPECT_THROW(form->GetNewVoucherNo(table, column, "2", "", "20040531", "02"), host::HostError)
        << table << " / " << column;
  }
  EXPECT_TRUE(decoder.gateway.queried.empty());
}

// The numbering answers: mode 2, no prefix, no number yet.
class NumberTaken : public GenerationPaths {
 protected:
  void SetUp() override {
    GenerationPaths::SetUp();
    decoder.gateway.AddResult("FROM KJSNFA", BalanceRows(1));
    decoder.gateway.AddResult("NUA006,NUA007",
                              FakeGateway::Texts({"NUA006", "NUA007"}, {{"2", ""}}));
    // Built by hand because the answer is a default DbValue and not a text. Numbering then starts
    // at 1, which for May 2004 gives 20040500000001.
    host::ResultData maxNo;
    maxNo.fields.push_back({"MAXNO", host::FieldType::Text, 15});
    maxNo.rows.push_back({host::DbValue()});
    decoder.gateway.AddResult("MAXNO", maxNo);
  }

  void FailHeaderInserts(int times) {
    decoder.gateway.onExecute = [this, times](const FakeGateway::Call& call) {
      // The counter moves only for header inserts, because && skips it for other statements. With
      // times = 2 the attempts seeing 0 and 1 throw, the one seeing 2 passes, and headerAttempts
      // ends at 3.
      if (call.sql.find("insert into KJSNDA") != std::string::npos && headerAttempts++ < times)
        throw host::DuplicateKeyError("PK_KJSNDA");
    };
  }
  int headerAttempts = 0;
};

TEST_F(NumberTaken, IsAllocatedAgain) {
  FailHeaderInserts(2);
  form->DoMyBatch();
  EXPECT_EQ(headerAttempts, 3);
  EXPECT_EQ(Executions("insert into KJSNDA"), 1);
  // One commit covers the whole run: the failed attempts do not commit anything of their own.
  EXPECT_EQ(decoder.gateway.commits, 1);
  // The highest number the ledger shows did not move, so the numbers after the ones that
  // were taken are tried.
  ASSERT_EQ(form->LastOutcome().vouchers.size(), 1u);
  EXPECT_EQ(form->LastOutcome().vouchers[0].number, "20040500000003");
}

TEST_F(NumberTaken, GivesUpWhenNoNumberOfTheSeriesIsFreeAndRollsBack) {
  // 1000 lies far above the number of tries the run makes, so every header insert fails and the
  // run's own limit of 100 ends it.
  FailHeaderInserts(1000);
  try {
    form->DoMyBatch();
    FAIL() << "no error";
  } catch (const host::HostError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("series 200405 of voucher type 02"), std::string::npos) << message;
    EXPECT_NE(message.find("20040500000001 to 20040500000100"), std::string::npos) << message;
  }
  EXPECT_EQ(headerAttempts, 100);
  EXPECT_EQ(decoder.gateway.commits, 0);
  EXPECT_EQ(decoder.gateway.rollbacks, 1);
  EXPECT_TRUE(form->LastOutcome().vouchers.empty())
      << "a voucher that was rolled back is not remembered";
  EXPECT_TRUE(decoder.messages.empty());
}

}  // namespace
}  // namespace volda28

namespace volda28 {
namespace {

// The working table's creation fails silently; the first working line then fails and says why
// the table is missing.
TEST_F(NumberTaken, TheFirstWorkingLineNamesWhyTheTableIsMissing) {
  // Needs the NumberTaken fixture because its balance row and numbering answers take the run as
  // far as the first working line. The creation error is held back until that insert fails, and
  // one DbError then carries both texts.
  decoder.gateway.onExecute = [](const FakeGateway::Call& call) {
    if (call.sql.find("CREATE TABLE") != std::string::npos)
      throw host::DbError("permission denied in database 'tempdb'");
    if (call.sql.find("insert into #TMPNDB") != std::string::npos)
      throw host::DbError("no such table: #TMPNDB");
  };
  try {
    form->DoMyBatch();
    FAIL() << "no error";
  } catch (const host::DbError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("no such table: #TMPNDB"), std::string::npos) << message;
    EXPECT_NE(message.find("permission denied in database 'tempdb'"), std::string::npos) << message;
  }
  EXPECT_EQ(decoder.gateway.commits, 0);
}

}  // namespace
}  // namespace volda28
