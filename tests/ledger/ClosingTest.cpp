// Closing the open period (结账) and reopening the last closed one (反结账): what stands in the
// way, how the open period moves, and the records of who did it.
#include <gtest/gtest.h>

#include <functional>

#include "LedgerVouchers.h"
#include "host/Errors.h"
#include "ledger/Closing.h"
#include "ledger/OpenPeriod.h"
#include "ledger/Parameters.h"
#include "ledger/PeriodList.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace ledgertest {
namespace {

using testsupport::LedgerFixture;

// Drives closing and reopening against a fixture ledger and checks the period returned, the open
// period stored, the records written and the period listing. Tests arrange accounts, balances,
// vouchers and parameters first, then call ClosePeriod or ReopenPeriod. The open period lives in
// the parameters CFA002 (year) and CFA003 (month), which tests overwrite to jump to another month
// without closing those between. Refusals are judged by their text and by comparing a dump of the
// ledger from before with one from after.
const ledger::ClosingContext kWho{"li", "2005-01-05 10:00:00.000"};

// A company whose income account 5101 is carried forward into 3131, open in 2004/01. Its
// balances of January and of March are moved out already, unless a case says otherwise.
class Closing : public ::testing::Test {
 protected:
  void SetUp() override {
    ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
    ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
    ledger.AddAccount({.code = "5102", .profitAccount = "3131", .normalDirection = 1});
    ledger.AddAccount({.code = "5901", .profitAccount = "3131", .carryForward = "F"});
    // Debit and credit cancel out, 900 - 900 = 0, so the account has rows in January but no
    // balance that would stop a close.
    ledger.AddBalance({.account = "5101", .period = "01", .debit = 900, .credit = 900});
    ledger.AddBalance({.account = "5901", .period = "01", .credit = 50});  // not carried
    ledger.AddBalance({.account = "3131", .period = "01", .credit = 900});
  }
  // The open period as the parameters hold it.
  std::string Open() {
    // Year and month are joined into a key such as "200402"; a parameter that is missing shows up
    // as "?" and fails the comparison.
    return ledger::ReadParameter(ledger.db(), 7, "CFA002").value_or("?") +
           ledger::ReadParameter(ledger.db(), 7, "CFA003").value_or("?");
  }
  // The refusal's text; the ledger must be as it was.
  std::string Refusal(const std::function<void()>& action) {
    // The dump is taken before the action, so anything written ahead of the refusal shows as a
    // difference. Exceptions other than RefusedError are not caught and fail the test.
    const std::string before = ledger.Dump();
    try {
      action();
    } catch (const host::RefusedError& error) {
      EXPECT_EQ(ledger.Dump(), before) << "a refusal wrote";
      return error.what();
    }
    // None of the phrases that tests search for occurs in "done", so an action that goes through
    // fails at the caller's search.
    return "done";
  }
  LedgerFixture ledger;
};

TEST_F(Closing, ClosingMovesTheOpenPeriodAndRecordsIt) {
  // The period returned is the one now open, not the one just closed.
  EXPECT_EQ(ledger::ClosePeriod(ledger.db(), "200401", kWho).Key(), "200402");
  EXPECT_EQ(Open(), "200402");
  // The last part of a record is the reason, which a closing leaves empty and a reopening must
  // fill.
  EXPECT_EQ(ledger::ReadClosingRecords(ledger.db()),
            (std::vector<ledger::ClosingRecord>{{"200401", "CLOSE", "li", kWho.at, ""}}));
  EXPECT_NE(Refusal([&] {
              ledger::ClosePeriod(ledger.db(), "200401", kWho);
            }).find("Only the open period 200402 can be closed; 200401 is closed already"),
            std::string::npos);
}

TEST_F(Closing, DecemberOpensJanuaryOfTheNextYearAndKjsnabGoesByItsRows) {
  // Overwriting the month alone makes 2004/12 the open period; by calendar months its successor is
  // 01 of the following year.
  ledger.SetParameter(7, "CFA003", "12");
  EXPECT_EQ(ledger::ClosePeriod(ledger.db(), "200412", kWho).Key(), "200501");

  // "F" switches from calendar months to the rows of KJSNAB. The rows go in out of order, with
  // 2004/12 last, so the next period has to be found by year and number rather than by insertion.
  ledger.SetParameter(7, "CFA005", "F");
  ledger.AddPeriod("2005", "01", "20041226", "20050125");
  ledger.AddPeriod("2005", "02", "20050126", "20050225");
  ledger.AddPeriod("2004", "12", "20041126", "20041225");
  const ledger::Period next = ledger::ClosePeriod(ledger.db(), "200501", kWho);
  // The dates come from the row: this February runs from 20050126 to 20050225.
  EXPECT_EQ(next.Key() + " " + next.first + " " + next.last, "200502 20050126 20050225");
  EXPECT_NE(Refusal([&] {
              // 2005/02 is the last row, so closing it would leave no period to open.
              ledger::ClosePeriod(ledger.db(), "200502", kWho);
            }).find("no period after it in KJSNAB"),
            std::string::npos);
  // An empty period stands for the last closed one, here 2005/01; the call below names the period
  // instead.
  EXPECT_EQ(ledger::ReopenPeriod(ledger.db(), "", "wrong rate", kWho).Key(), "200501");
  EXPECT_EQ(ledger::ReopenPeriod(ledger.db(), "200412", "wrong rate", kWho).Key(), "200412");
  EXPECT_NE(Refusal([&] {
              // The rows begin with 2004/12, so once it is open nothing earlier can be reopened.
              ledger::ReopenPeriod(ledger.db(), "", "again", kWho);
            }).find("No period is closed: the open period 200412 is the ledger's first"),
            std::string::npos);
}

TEST_F(Closing, RefusesWhatWouldLeaveTheMonthWrong) {
  struct Case {
    const char* name;
    std::function<void(LedgerFixture&)> setUp;
    const char* period;
    std::vector<const char*> says;  // all of them, in the refusal
  };
  const std::vector<Case> cases = {
      {"a later period",
       [](LedgerFixture&) {},
       "200402",
       {"Only the open period 200401 can be closed; 200402 comes after it"}},
      {"an earlier period", [](LedgerFixture&) {}, "200312", {"200312 is closed already"}},
      {"unposted vouchers",
       [](LedgerFixture& l) {
         // Of these four vouchers two count, as one is posted and one belongs to February. The
         // refusal lists them by date, not by number: 00000002 of the 1st comes before 00000001 of
         // the 31st.
         AddVoucher(l, "02", "20040100000001", "20040131", {});
         AddVoucher(l, "02", "20040100000002", "20040101", {});
         AddVoucher(l, "02", "20040100000003", "20040115", {}, true);  // posted
         AddVoucher(l, "02", "20040200000001", "20040201", {});        // next month
       },
       "200401",
       {"2 vouchers of it are not posted: 02-20040100000002, 02-20040100000001;",
        "volhost post --period 200401 posts them"}},
      {"a balance on a carried account",
       [](LedgerFixture& l) {
         // Balances are shown as debit minus credit, so a credit of 0.3 reads -0.30. The two
         // departments of 5102 add up to 12500 + 0.5 = 12,500.50, reported as 2 groups.
         l.AddBalance({.account = "5101", .period = "01", .credit = 0.3});
         l.AddBalance({.account = "5102", .period = "01", .debit = 12500, .department = "D1"});
         l.AddBalance({.account = "5102", .period = "01", .debit = 0.5, .department = "D2"});
       },
       "200401",
       {"its profit-and-loss accounts hold balances for the year to date: 5101 -0.30, 5102 "
        "12,500.50 (in 2 groups)",
        "run the carry-forward"}},
      {"a balance of an earlier month of the year",
       [](LedgerFixture& l) {
         // March is open but the balance stands in February: the check covers the year to date,
         // not just the month being closed.
         l.SetParameter(7, "CFA003", "03");
         l.AddBalance({.account = "5101", .period = "02", .credit = 7});
       },
       "200403",
       {"5101 -7.00"}},
      {"both, at year end with the year-end carry-forward",
       [](LedgerFixture& l) {
         // Two obstacles at once must both appear in a single refusal, so that the user learns of
         // them together. December is the year's last period, so its balances are checked in spite
         // of the year-end setting.
         l.SetParameter(7, "CFA003", "12");
         l.SetParameter(7, "CARRYYEAREND", "T");
         l.AddBalance({.account = "5101", .period = "06", .credit = 7});
         AddVoucher(l, "02", "20041200000001", "20041231", {});
       },
       "200412",
       {"1 voucher of it is not posted: 02-20041200000001", "; and its profit-and-loss",
        "5101 -7.00"}},
      {"the year-end carry-forward takes no unposted voucher",
       [](LedgerFixture& l) {
         // In January this setting lifts the demand for zero balances, but not the one for posted
         // vouchers.
         l.SetParameter(7, "CARRYYEAREND", "T");
         AddVoucher(l, "02", "20040100000001", "20040131", {});
       },
       "200401",
       {"1 voucher of it is not posted"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a ledger of its own, since the cases change parameters and balances that
    // would otherwise carry over. It lacks the January balances of the fixture, so the amounts in
    // the refusals come from the case alone.
    LedgerFixture fresh;
    fresh.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
    fresh.AddAccount({.code = "5101", .profitAccount = "3131"});
    fresh.AddAccount({.code = "5102", .profitAccount = "3131", .normalDirection = 1});
    c.setUp(fresh);
    const std::string before = fresh.Dump();
    std::string error = "done";
    try {
      ledger::ClosePeriod(fresh.db(), c.period, kWho);
    } catch (const host::RefusedError& refused) {
      error = refused.what();
    }
    EXPECT_EQ(fresh.Dump(), before);
    for (const char* words : c.says) EXPECT_NE(error.find(words), std::string::npos) << error;
  }
}

TEST_F(Closing, WithTheYearEndCarryForwardOnlyTheYearsLastPeriodNeedsZeroBalances) {
  ledger.SetParameter(7, "CARRYYEAREND", "T");
  // Added to the fixture's rows, January gives 900 - 900 - 450 = -450.00, which the close of
  // January lets pass and that of December refuses.
  ledger.AddBalance({.account = "5101", .period = "01", .credit = 450});
  EXPECT_EQ(ledger::ClosePeriod(ledger.db(), "200401", kWho).Key(), "200402");
  ledger.SetParameter(7, "CFA003", "12");
  EXPECT_NE(Refusal([&] { ledger::ClosePeriod(ledger.db(), "200412", kWho); }).find("5101 -450.00"),
            std::string::npos);

  // With KJSNAB periods, the year's last is the one whose next lies in another year.
  ledger.SetParameter(7, "CFA005", "F");
  ledger.SetParameter(7, "CFA003", "11");
  ledger.AddPeriod("2004", "11", "20041101", "20041130");
  ledger.AddPeriod("2004", "12", "20041201", "20041231");
  // This row makes December the last period of 2004. Without it December would have no successor,
  // and the close would meet that obstacle too. November's successor is still in 2004, so November
  // closes with the balance in place.
  ledger.AddPeriod("2005", "01", "20050101", "20050131");
  EXPECT_EQ(ledger::ClosePeriod(ledger.db(), "200411", kWho).Key(), "200412");
  EXPECT_NE(Refusal([&] { ledger::ClosePeriod(ledger.db(), "200412", kWho); }).find("5101 -450.00"),
            std::string::npos);
}

TEST_F(Closing, ReopeningTakesTheLastClosedPeriodBackAndRecordsWhy) {
  ledger::ClosePeriod(ledger.db(), "200401", kWho);
  ledger::ClosePeriod(ledger.db(), "200402", kWho);
  ASSERT_EQ(Open(), "200403");
  struct Case {
    const char* period;
    const char* says;
  };
  // With 2004/03 open, only 2004/02 can be reopened. The cases try the month before it, the open
  // month itself and a later one, and each gets its own wording.
  for (const Case& c : std::initializer_list<Case>{
           {"200401",
            "Only the last closed period, 200402, can be reopened; 200401 lies before "
            "it: reopen 200402 first"},
           {"200403", "200403 is the open period"},
           {"200404", "200404 comes after the open period 200403"},
       })
    EXPECT_NE(
        Refusal([&] { ledger::ReopenPeriod(ledger.db(), c.period, "fix", kWho); }).find(c.says),
        std::string::npos)
        << c.period;
  // A reason must have from 1 to 255 characters: the empty one and the one of 256 are rejected
  // here, while one of exactly 255 is accepted further down.
  EXPECT_THROW(ledger::ReopenPeriod(ledger.db(), "", "", kWho), host::HostError);
  EXPECT_THROW(ledger::ReopenPeriod(ledger.db(), "", std::string(256, 'x'), kWho), host::HostError);
  EXPECT_EQ(Open(), "200403");

  const ledger::ClosingContext wang{"wang", "2005-01-06 09:00:00.000"};
  EXPECT_EQ(ledger::ReopenPeriod(ledger.db(), "200402", "发票补录", wang).Key(), "200402");
  EXPECT_EQ(Open(), "200402");
  EXPECT_EQ(ledger::ReopenPeriod(ledger.db(), "", std::string(255, 'x'), wang).Key(), "200401");
  const auto records = ledger::ReadClosingRecords(ledger.db());
  // Two closings and two reopenings make four records, kept in the order they were written;
  // reopening adds a record and does not remove that of the closing.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[2], (ledger::ClosingRecord{"200402", "REOPEN", "wang", wang.at, "发票补录"}));
  EXPECT_EQ(records[3].period + " " + records[3].action, "200401 REOPEN");

  // The listing shows the period closed again with its latest closing.
  ledger::ClosePeriod(ledger.db(), "200401", wang);
  const auto listing = ledger::ListPeriods(ledger.db());
  ASSERT_EQ(listing.periods.size(), 12u);
  EXPECT_EQ(listing.open.Key(), "200402");
  EXPECT_EQ(listing.periods[0].state, ledger::PeriodState::kClosed);
  ASSERT_TRUE(listing.periods[0].closed);
  // January now has two closings, by li and by wang, with a reopening between them; the listing
  // gives the later one.
  EXPECT_EQ(listing.periods[0].closed->user, "wang");
  EXPECT_EQ(listing.periods[1].state, ledger::PeriodState::kOpen);
  EXPECT_FALSE(listing.periods[1].closed) << "reopened: its closing no longer holds";
  EXPECT_EQ(listing.periods[2].state, ledger::PeriodState::kLater);
  EXPECT_EQ(listing.periods[1].period.last, "20040229") << "a listed month ends on its last day";
}

TEST_F(Closing, ALedgerWithoutTheRecordTableGetsItWithTheFirstRecord) {
  // Reading takes a missing table as having no records, so both the records and the listing work
  // before anything has been closed.
  ledger.Exec("drop table HOSTCLOSE");
  EXPECT_TRUE(ledger::ReadClosingRecords(ledger.db()).empty());
  EXPECT_EQ(ledger::ListPeriods(ledger.db()).periods.size(), 12u);
  ledger::ClosePeriod(ledger.db(), "200401", kWho);
  // The second close has to add to the table that the first one created, not create it anew.
  ledger::ClosePeriod(ledger.db(), "200402", kWho);
  EXPECT_EQ(ledger::ReadClosingRecords(ledger.db()).size(), 2u);

  // A failed close does not leave the table behind.
  ledger.Exec("drop table HOSTCLOSE");
  // Dropping the records does not move the open period, which is in the parameters, so 2004/03 is
  // still open and this unposted voucher blocks it.
  AddVoucher(ledger, "02", "20040300000001", "20040301", {});
  EXPECT_THROW(ledger::ClosePeriod(ledger.db(), "200403", kWho), host::RefusedError);
  EXPECT_TRUE(ledger::ReadClosingRecords(ledger.db()).empty());
  // An empty table and a missing one read alike, so only the dump shows whether the refused close
  // left the table behind.
  EXPECT_EQ(ledger.Dump().find("[HOSTCLOSE]"), std::string::npos);
}

TEST_F(Closing, ListsKjsnabPeriodsAndCalendarMonthsFromTheFirstYearWithBalances) {
  // This one balance moves the start of the calendar listing back to January 2002, although the
  // open year becomes 2003.
  ledger.AddBalance({.account = "3131", .year = "2002", .period = "05", .credit = 1});
  ledger.SetParameter(7, "CFA002", "2003");
  ledger.SetParameter(7, "CFA003", "02");
  auto listing = ledger::ListPeriods(ledger.db());
  ASSERT_EQ(listing.periods.size(), 24u) << "2002 and 2003; 2004 lies after the open year";
  // Index 13 is 12 months of 2002 plus one, that is February 2003.
  EXPECT_EQ(listing.periods[13].state, ledger::PeriodState::kOpen);

  ledger.SetParameter(7, "CFA005", "F");
  // Under KJSNAB the listing holds just the three rows, without the months of 2002, and sorts them
  // although February is added before January.
  ledger.AddPeriod("2003", "02", "20030126", "20030225");
  ledger.AddPeriod("2003", "01", "20021226", "20030125");
  ledger.AddPeriod("2003", "03", "20030226", "20030325");
  listing = ledger::ListPeriods(ledger.db());
  std::string shown;
  for (const auto& p : listing.periods)
    shown += p.period.Key() + ":" + std::to_string(static_cast<int>(p.state)) + " ";
  // Each entry is the key and the state's number: January before the open period gives 0, the open
  // February 1, and March after it 2.
  EXPECT_EQ(shown, "200301:0 200302:1 200303:2 ");
}

}  // namespace
}  // namespace ledgertest
