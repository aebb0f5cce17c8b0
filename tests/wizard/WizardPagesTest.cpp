// The wizard driven like a user does, on a real ledger: the buttons, the page-two checks, the
// voucher date's check before a generation and the calendar lookup of the date field.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "data/MessageCodes.h"
#include "host/LockWait.h"
#include "plugin/FrmVOLda28.h"
#include "runtime/LockWaitDisplay.h"
#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"
#include "support/OdbcBackend.h"

namespace volda28 {
namespace {

using testsupport::Account;
using testsupport::Balance;
using testsupport::LedgerFixture;
using testsupport::LedgerSession;

constexpr int kPageOne = 0;
constexpr int kPageTwo = 1;

// Controls that page two shows when it is ready.
std::vector<QWidget*> Inputs(TfrmVOLda28& form) {
  return {form.edDate, form.cboVoucherType, form.lblVoucherType, form.chkType};
}

// The ledger's fixed default: open period 2004/01, calendar months, default type "02".
class WizardPages : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::TestApp();
    Account income;
    income.code = "6001";
    income.name = "主营业务收入";
    income.profitAccount = "4103";
    ledger.AddAccount(income);
    Account profit;
    profit.code = "4103";
    profit.name = "本年利润";
    profit.accountClass = "4";
    profit.carryForward = "F";
    ledger.AddAccount(profit);
    AddIncomeBalance(300, 1000);
    ledger.AddVoucherType("07", "手工凭证", "7");
    ledger.AddVoucherType("03", "结转凭证", "2");
  }

  // Starts the form attended and shows it on page one.
  void Start() {
    form.reset();
    run = std::make_unique<LedgerSession>(ledger);
    form = testsupport::MakeForm(*run);
    ASSERT_TRUE(form->BeforeStart());
    form->show();
    ASSERT_EQ(form->pgBatch->ActivePageIndex(), kPageOne);
  }

  // A January balance of the income account.
  void AddIncomeBalance(double debit, double credit) {
    Balance balance;
    balance.account = "6001";
    balance.debit = debit;
    balance.credit = credit;
    ledger.AddBalance(balance);
  }

  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  void ChooseType(const std::string& code) {
    form->cboVoucherType->SetText(form->cboVoucherType->GetComboDisplay(code));
    ASSERT_EQ(form->cboVoucherType->GetValue(), code);
  }

  void InsertUnpostedVoucher() {
    ledger.Exec(
        "insert into KJSNDA (NDA001, NDA002, NDA003, NDA011) values (:NDA001, :NDA002, "
        ":NDA003, :NDA011)",
        {std::string("02"), std::string("200401099"), std::string("20040115"), std::string("F")});
  }

  // The page-two state after the checks: ready exactly when no warning shows.
  void ExpectPageTwo(bool manualWarning, bool unpostedWarning) {
    ASSERT_EQ(form->pgBatch->ActivePageIndex(), kPageTwo);
    EXPECT_EQ(!form->lbl01->isHidden(), manualWarning);
    EXPECT_EQ(!form->img01->isHidden(), manualWarning);
    EXPECT_EQ(!form->lbl02->isHidden(), unpostedWarning);
    EXPECT_EQ(!form->img02->isHidden(), unpostedWarning);
    const bool ready = !manualWarning && !unpostedWarning;
    for (QWidget* input : Inputs(*form))
      EXPECT_EQ(!input->isHidden(), ready) << input->objectName().toStdString();
    EXPECT_EQ(form->btnGenData->isEnabled(), ready);
    EXPECT_TRUE(form->btnPrior->isEnabled());
    EXPECT_FALSE(form->btnNext->isEnabled());
    EXPECT_TRUE(form->btnExit->isEnabled());
  }

  std::vector<std::string> Messages() const { return run->MessageCodes(); }

  LedgerFixture ledger;
  std::unique_ptr<LedgerSession> run;
  std::unique_ptr<TfrmVOLda28> form;
};

TEST_F(WizardPages, EmptyAccountListKeepsPageOne) {
  // Only an account outside the list: the list also requires NBA009 "2".
  ledger.Exec("update KJSNBA set NBA009 = '1' where NBA001 = '6001'");
  Start();
  EXPECT_EQ(form->ADODataSet1->RecordCount(), 0);
  Click(form->btnNext);
  EXPECT_EQ(Messages(), std::vector<std::string>{data::kMsgNoAccounts});
  EXPECT_TRUE(run->session().messages().at(0).args.empty());
  EXPECT_EQ(form->pgBatch->ActivePageIndex(), kPageOne);
  EXPECT_FALSE(form->btnPrior->isEnabled());
  EXPECT_TRUE(form->btnNext->isEnabled());
  EXPECT_FALSE(form->btnGenData->isEnabled());
}

struct PageTwoCase {
  const char* name;
  const char* type;  // "" chooses no type
  bool unposted;
  bool manualWarning;
  bool unpostedWarning;
};

void PrintTo(const PageTwoCase& c, std::ostream* os) { *os << c.name; }

class PageTwoChecks : public WizardPages, public testing::WithParamInterface<PageTwoCase> {};

TEST_P(PageTwoChecks, DecideWhatPageTwoShows) {
  const PageTwoCase& c = GetParam();
  if (c.unposted) InsertUnpostedVoucher();
  Start();
  if (*c.type) {
    ChooseType(c.type);
  } else {
    form->cboVoucherType->SetText("");
  }
  Click(form->btnNext);
  ExpectPageTwo(c.manualWarning, c.unpostedWarning);
  EXPECT_TRUE(Messages().empty());
}

const PageTwoCase kPageTwoCases[] = {
    {"ready", "02", false, false, false},
    {"manual_numbering", "07", false, true, false},
    {"unposted_voucher", "02", true, false, true},
    {"both", "07", true, true, true},
    // Nothing to look the numbering up by: the warning stays as laid out (shown).
    {"no_type_chosen", "", false, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, PageTwoChecks, testing::ValuesIn(kPageTwoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardPages, EveryEntryToPageTwoRunsTheChecksAgain) {
  Start();
  Click(form->btnNext);
  ExpectPageTwo(false, false);

  Click(form->btnPrior);
  EXPECT_EQ(form->pgBatch->ActivePageIndex(), kPageOne);
  EXPECT_FALSE(form->btnPrior->isEnabled());
  EXPECT_TRUE(form->btnNext->isEnabled());
  EXPECT_FALSE(form->btnGenData->isEnabled());

  // Changes made in the meantime show at the next entry.
  InsertUnpostedVoucher();
  ChooseType("07");
  Click(form->btnNext);
  ExpectPageTwo(true, true);

  Click(form->btnPrior);
  ledger.Exec("update KJSNDA set NDA011 = 'T'");
  ChooseType("03");
  Click(form->btnNext);
  ExpectPageTwo(false, false);
}

// "生成凭证" checks again what page two checked on entry, for the voucher type then chosen:
// a type numbered by hand makes nothing and shows its warning, leaving the type list to choose
// another; a voucher left unposted since blocks the page. The form stays on page two.
TEST_F(WizardPages, GenerateChecksTheTypeChosenSincePageTwoWasEntered) {
  Start();
  Click(form->btnNext);
  ExpectPageTwo(false, false);
  ChooseType("07");
  form->edDate->SetText("20040131");
  const std::string before = ledger.Dump();

  Click(form->btnGenData);

  EXPECT_EQ(ledger.Dump(), before);
  EXPECT_FALSE(form->IsClosed());
  EXPECT_EQ(form->pgBatch->ActivePageIndex(), kPageTwo);
  EXPECT_FALSE(form->lbl01->isHidden());
  EXPECT_FALSE(form->img01->isHidden());
  EXPECT_TRUE(form->lbl02->isHidden());
  for (QWidget* input : Inputs(*form))
    EXPECT_FALSE(input->isHidden()) << input->objectName().toStdString();
  EXPECT_TRUE(form->btnGenData->isEnabled());
  EXPECT_TRUE(Messages().empty());

  ChooseType("03");
  Click(form->btnGenData);
  EXPECT_TRUE(form->IsClosed());
  EXPECT_EQ(ledger.VoucherNumbers("07"), std::vector<std::string>{});
  ASSERT_EQ(ledger.VoucherNumbers("03").size(), 1u);
  EXPECT_EQ(Messages(), std::vector<std::string>{data::kMsgVoucherMade});
}

// While another workstation writes to the ledger, 生成凭证 waits for it, and the wizard's status
// bar says how long; once the other is done, the voucher is made. On a server ledger the lock
// is the server's (the SQLite ODBC driver waits inside itself and tells nothing of it).
TEST_F(WizardPages, GenerateShowsTheWaitWhileAnotherWorkstationWrites) {
  if (testsupport::UseOdbcBackend() && !testsupport::UsePostgresBackend())
    GTEST_SKIP() << "the SQLite ODBC driver's wait for the lock is not seen";
  Start();
  form->show();
  Click(form->btnNext);
  ExpectPageTwo(false, false);
  form->edDate->SetText("20040131");
  runtime::ShowLockWaitsInForms();
  struct Forget {
    ~Forget() { host::SetLockWaitObserver({}); }
  } forget;
  auto other = testsupport::OpenLedgerGateway(ledger.path());
  other->begin();
  std::string atOnce, afterASecond;
  QTimer::singleShot(150, [&]() { atOnce = form->StatusBar->currentMessage().toStdString(); });
  QTimer::singleShot(1200,
                     [&]() { afterASecond = form->StatusBar->currentMessage().toStdString(); });
  QTimer::singleShot(1500, [&]() { other->rollback(); });

  Click(form->btnGenData);

  EXPECT_EQ(atOnce, "等待账套… 0 秒");
  EXPECT_EQ(afterASecond, "等待账套… 1 秒");
  EXPECT_TRUE(form->IsClosed());
  EXPECT_EQ(ledger.VoucherNumbers("02").size(), 1u);
  EXPECT_EQ(Messages(), std::vector<std::string>{data::kMsgVoucherMade});
}

TEST_F(WizardPages, GenerateChecksForUnpostedVouchersAgain) {
  for (const char* type : {"02", "07"}) {
    SCOPED_TRACE(type);
    ledger.Exec("delete from KJSNDA");
    Start();
    Click(form->btnNext);
    ExpectPageTwo(false, false);
    ChooseType(type);
    InsertUnpostedVoucher();
    const std::string before = ledger.Dump();

    Click(form->btnGenData);

    EXPECT_EQ(ledger.Dump(), before);
    EXPECT_FALSE(form->IsClosed());
    ExpectPageTwo(std::string(type) == "07", true);
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(WizardPages, EmptyVoucherDateAsksForTheDateField) {
  Start();
  Click(form->btnNext);
  form->edDate->SetText("");
  const std::string before = ledger.Dump();
  Click(form->btnGenData);
  ASSERT_EQ(Messages(), std::vector<std::string>{data::kMsgRequired});
  EXPECT_EQ(run->session().messages().at(0).args, host::TextList{"结转凭证日期"});
  EXPECT_FALSE(form->IsClosed());
  EXPECT_EQ(ledger.Dump(), before);
}

// What a user types that is no date: refused with the field and the text as typed, the form
// staying on page two and the ledger untouched.
TEST_F(WizardPages, ADateTypedInPartOrImpossibleIsRefused) {
  const std::pair<const char*, const char*> typed[] = {{"2004123", "2004/12/3"},
                                                       {"20041232", "2004/12/32"},
                                                       {"2004/4/1", "2004/41"},
                                                       {"20040230", "2004/02/30"}};
  for (const auto& [digits, shown] : typed) {
    Start();
    Click(form->btnNext);
    form->edDate->SetText("");
    form->edDate->Editor()->setCursorPosition(0);
    QTest::keyClicks(form->edDate->Editor(), digits);
    const std::string before = ledger.Dump();
    Click(form->btnGenData);
    ASSERT_EQ(Messages(), std::vector<std::string>{data::kMsgDateInvalid}) << digits;
    EXPECT_EQ(run->session().messages().at(0).args, (host::TextList{"结转凭证日期", shown}));
    EXPECT_FALSE(form->IsClosed());
    EXPECT_EQ(form->pgBatch->ActivePageIndex(), kPageTwo);
    EXPECT_EQ(ledger.Dump(), before) << digits;
  }
}

struct DateCase {
  const char* name;
  bool calendarMonths;  // CFA005 "T"
  const char* date;
  bool refused;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class VoucherDateCheck : public WizardPages, public testing::WithParamInterface<DateCase> {};

// Open period 200401. With periods from KJSNAB: 2003/13 and 2004/01 both hold 20040101 to
// 20040110; 2004/02 starts on 20040201; nothing holds 20040115 to 20040131.
TEST_P(VoucherDateCheck, RefusesADateBeforeTheOpenPeriod) {
  const DateCase& c = GetParam();
  if (!c.calendarMonths) {
    ledger.SetParameter(7, "CFA005", "F");
    ledger.AddPeriod("2003", "13", "20040101", "20040110");
    ledger.AddPeriod("2004", "01", "20040101", "20040110");
    ledger.AddPeriod("2004", "02", "20040201", "20040229");
  }
  Start();
  Click(form->btnNext);
  ExpectPageTwo(false, false);
  form->edDate->SetText(c.date);
  ASSERT_EQ(form->edDate->Text(), c.date);
  const std::string before = ledger.Dump();

  Click(form->btnGenData);

  if (c.refused) {
    ASSERT_EQ(Messages(), std::vector<std::string>{data::kMsgDateBeforeClosed});
    EXPECT_EQ(run->session().messages().at(0).args, host::TextList{data::kArgDateBeforeClosed});
    EXPECT_TRUE(run->session().errors().empty());  // the silent abort reaches nobody
    EXPECT_FALSE(form->IsClosed());
    EXPECT_EQ(form->pgBatch->ActivePageIndex(), kPageTwo);
    EXPECT_EQ(ledger.Dump(), before);
  } else {
    EXPECT_TRUE(run->session().errors().empty());
    EXPECT_TRUE(form->IsClosed());
    ASSERT_EQ(ledger.VoucherNumbers("02").size(), 1u);
    EXPECT_EQ(ledger.Header("02", ledger.VoucherNumbers("02")[0]).date, c.date);
    EXPECT_EQ(form->txtMonth->Text(), "2004/01");  // the transfer month stays
  }
}

const DateCase kDateCases[] = {
    {"calendar_month_before", true, "20031231", true},
    {"calendar_open_month", true, "20040131", false},
    {"calendar_later_month", true, "20040215", false},
    {"periods_date_in_none", false, "20040120", true},
    {"periods_overlap_takes_greater_year", false, "20040105", false},
    {"periods_later_period", false, "20040210", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, VoucherDateCheck, testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardPages, GenerationPostsTheChosenTypeDateAndDirectionThenCloses) {
  // The balance is a debit on a credit-normal account, so the two directions differ:
  // against the normal side it is a debit line, against its own sign a credit line.
  ledger.Exec("delete from KJSNFA");
  AddIncomeBalance(500, 300);
  for (const bool reverseBySign : {false, true}) {
    SCOPED_TRACE(reverseBySign);
    ledger.Exec("delete from KJSNDB");
    ledger.Exec("delete from KJSNDA");
    Start();
    Click(form->btnNext);
    ExpectPageTwo(false, false);
    ChooseType("03");
    form->edDate->SetText("20040130");
    form->chkType->SetChecked(reverseBySign);

    Click(form->btnGenData);

    EXPECT_TRUE(run->session().errors().empty());
    EXPECT_TRUE(form->IsClosed());
    EXPECT_TRUE(ledger.VoucherNumbers("02").empty());
    const std::vector<std::string> numbers = ledger.VoucherNumbers("03");
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(ledger.Header("03", numbers[0]).date, "20040130");
    ledger.ExpectBalanced("03", numbers[0]);
    int direction = 0;
    for (const auto& line : ledger.Lines("03", numbers[0]))
      if (line.account == "6001") direction = line.direction;
    EXPECT_EQ(direction, reverseBySign ? -1 : 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{data::kMsgVoucherMade});
  }
}

TEST_F(WizardPages, NothingToTransferStillClosesTheForm) {
  ledger.Exec("delete from KJSNFA");
  Start();
  Click(form->btnNext);
  Click(form->btnGenData);
  EXPECT_EQ(Messages(), std::vector<std::string>{data::kMsgNothingToTransfer});
  EXPECT_TRUE(form->IsClosed());
}

// What the generation refuses, or leaves, it says in a coded message; nothing is written.
TEST_F(WizardPages, AMissingProfitAccountAndBalancesBelowACentAreCodedMessages) {
  const std::pair<const char*, const char*> cases[] = {
      {"update KJSNBA set NBA031 = '9999' where NBA001 = '6001'", data::kMsgProfitAccountMissing},
      {"update KJSNFA set NFA011 = 0.0049, NFA012 = 0, NFA015 = 0.0049, NFA016 = 0",
       data::kMsgLeftBelowACent},
  };
  for (const auto& [change, code] : cases) {
    SCOPED_TRACE(code);
    ledger.Exec(change);
    Start();
    Click(form->btnNext);
    const std::string before = ledger.Dump();
    Click(form->btnGenData);
    EXPECT_EQ(Messages(), std::vector<std::string>{code});
    EXPECT_EQ(ledger.Dump(), before);
    ledger.Exec("update KJSNBA set NBA031 = '4103' where NBA001 = '6001'");
  }
}

TEST_F(WizardPages, ExitClosesWithoutGenerating) {
  Start();
  Click(form->btnNext);
  const std::string before = ledger.Dump();
  Click(form->btnExit);
  EXPECT_TRUE(form->IsClosed());
  EXPECT_EQ(ledger.Dump(), before);
}

TEST_F(WizardPages, F2InTheDateFieldOpensTheCalendarOnItsText) {
  Start();
  std::vector<std::string> asked;
  run->session().SetCalendar([&asked](const std::string& current) {
    asked.push_back(current);
    return std::string("20040215");
  });
  Click(form->btnNext);
  form->edDate->SetText("20040131");

  // Elsewhere F2 opens nothing.
  form->cboVoucherType->setFocus();
  QTest::keyClick(form->cboVoucherType, Qt::Key_F2);
  EXPECT_TRUE(run->session().partnerCalls().empty());

  form->edDate->Editor()->setFocus();
  QTest::keyClick(form->edDate->Editor(), Qt::Key_F2);
  ASSERT_EQ(run->session().partnerCalls().size(), 1u);
  EXPECT_EQ(run->session().partnerCalls()[0].module, "UWCALENDAR");
  EXPECT_EQ(run->session().partnerCalls()[0].args, host::TextList{"20040131"});
  EXPECT_EQ(asked, std::vector<std::string>{"20040131"});
  EXPECT_EQ(form->edDate->Text(), "20040215");
}

}  // namespace
}  // namespace volda28
