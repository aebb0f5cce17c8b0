// The open period and the dates a writing command may still write: calendar dates only, in a
// period of the ledger, not before the open period.
#include <gtest/gtest.h>

#include "host/Errors.h"
#include "ledger/OpenPeriod.h"
#include "support/LedgerFixture.h"

namespace ledgertest {
namespace {

using testsupport::LedgerFixture;

// The error's text, or "" when the action raised none.
template <typename Action>
std::string ErrorOf(Action action) {
  // Only a HostError is turned into text; an exception of another kind leaves the function and
  // fails the test. Because an empty text contains none of the words searched for, a call that
  // wrongly succeeds fails the callers' checks against npos as well.
  try {
    action();
  } catch (const host::HostError& error) {
    return error.what();
  }
  return "";
}

TEST(IsCalendarDate, TakesRealDatesOnly) {
  struct Case {
    const char* text;
    bool date;
  };
  // Besides the leap years, the cases cover days and months out of range at both ends, the year
  // 0000, and texts that are a digit short, a digit long, punctuated or empty. The one of 2004-1-1
  // has the right length of eight and fails only by its characters.
  for (const Case& c : std::initializer_list<Case>{{"20041231", true},
                                                   {"20040229", true},   // leap year
                                                   {"20000229", true},   // divisible by 400
                                                   {"19000229", false},  // by 100 only
                                                   {"20030229", false},
                                                   {"20040230", false},
                                                   {"20041299", false},
                                                   {"20041301", false},
                                                   {"20040001", false},
                                                   {"20040100", false},
                                                   {"00000101", false},
                                                   {"2004123", false},
                                                   {"200412311", false},
                                                   {"2004-1-1", false},
                                                   {"", false}})
    EXPECT_EQ(ledger::IsCalendarDate(c.text), c.date) << c.text;
}

TEST(Periods, KeysAndDatesThatNameNoPeriodAreRefused) {
  LedgerFixture ledger;  // calendar months
  // A month above 12, a month 00 and a year 0000. PeriodOfKey answers them with an empty result,
  // ExistingPeriodOfKey with an error that says which periods there are.
  for (const char* key : {"200413", "200400", "000001"}) {
    EXPECT_FALSE(ledger::PeriodOfKey(ledger.db(), true, key)) << key;
    EXPECT_NE(ErrorOf([&] {
                ledger::ExistingPeriodOfKey(ledger.db(), true, key);
              }).find("calendar months 01 to 12"),
              std::string::npos)
        << key;
  }
  // December is the month whose end meets the turn of the year: its last day must stay in 2004.
  EXPECT_EQ(ledger::PeriodOfKey(ledger.db(), true, "200412")->last, "20041231");
  // The complaint is about the date in both kinds of ledger, not about a missing period, so the
  // date is judged before a period is looked up.
  for (bool calendarMonths : {true, false})
    for (const char* date : {"20041299", "20041301", "20040230"})
      EXPECT_NE(ErrorOf([&] {
                  ledger::PeriodOfDate(ledger.db(), calendarMonths, date);
                }).find("not a calendar date"),
                std::string::npos)
          << date;
}

TEST(ReadOpenPeriod, SaysWhatIsMissingAndHowToSetIt) {
  struct Case {
    const char* year;  // nullptr: no row
    const char* period;
    const char* calendar;
    const char* says;
  };
  // Year and period are each tried missing, malformed and naming no period. An empty year reads
  // the same as no row at all, and 20O4 has a letter O in place of the zero.
  for (const Case& c : std::initializer_list<Case>{
           {nullptr, "12", "T", "7:CFA002 is not set"},
           {"", "12", "T", "7:CFA002 is not set"},
           {"2004", nullptr, "T", "7:CFA003 is not set"},
           {"20O4", "12", "T", "7:CFA002 is '20O4', not a year YYYY"},
           {"2004", "1", "T", "7:CFA003 is '1', not a period MM"},
           {"2004", "13", "T", "no period 200413 (its periods are the calendar months"},
           {"2004", "05", "F", "no period 200405 in KJSNAB"},
       }) {
    LedgerFixture ledger;
    // The rows are deleted first so that a nullptr in the case means no row, while an empty text
    // still writes one.
    ledger.Exec("delete from HOSTPARAM where PKEY in ('CFA002', 'CFA003')");
    if (c.year) ledger.SetParameter(7, "CFA002", c.year);
    if (c.period) ledger.SetParameter(7, "CFA003", c.period);
    ledger.SetParameter(7, "CFA005", c.calendar);
    const std::string error = ErrorOf([&] { ledger::ReadOpenPeriod(ledger.db()); });
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // Whatever is wrong, the message must also show the command that sets both parameters.
    EXPECT_NE(error.find("volhost params --db FILE 7:CFA002=2004 7:CFA003=12"), std::string::npos)
        << error;
  }
}

TEST(ReadOpenPeriod, GivesTheOpenPeriodWithItsDates) {
  LedgerFixture ledger;
  ledger.SetParameter(7, "CFA003", "12");
  const ledger::Period month = ledger::ReadOpenPeriod(ledger.db());
  EXPECT_EQ(month.Key() + " " + month.first + " " + month.last, "200412 20041201 20041231");

  // The same open period 200412 now takes its dates from the KJSNAB row, so it starts on 26
  // November instead of 1 December.
  ledger.SetParameter(7, "CFA005", "F");
  ledger.AddPeriod("2004", "12", "20041126", "20041225");
  const ledger::Period row = ledger::ReadOpenPeriod(ledger.db());
  EXPECT_EQ(row.Key() + " " + row.first + " " + row.last, "200412 20041126 20041225");
}

// The open period is 2004/06 in both kinds of ledger; the KJSNAB periods run from the 26th of
// the month before to the 25th, and the ledger has none after 2004/12.
TEST(RequireWritableDate, RefusesDatesThatAreNoDateInNoPeriodOrClosed) {
  struct Case {
    const char* date;
    const char* calendarPeriod;  // the period taken, or the refusal's words
    const char* kjsnabPeriod;
  };
  const char* const kClosed = "lies in period";
  // 30 May shows the difference: by calendar months it is in 200405, which is closed, but the
  // KJSNAB period 200406 runs from 26 May to 25 June and takes it. Dates after the open period are
  // accepted too, as 30 June in 200407, as long as a period holds them.
  for (const Case& c : std::initializer_list<Case>{
           {"20040615", "200406", "200406"},
           {"20040601", "200406", "200406"},
           {"20040530", "200405 closed", "200406"},  // a KJSNAB period starts in May
           {"20040526", "200405 closed", "200406"},
           {"20040525", "200405 closed", "200405 closed"},
           {"20040101", "200401 closed", "200401 closed"},
           {"20031231", "200312 closed", "200401 closed"},
           {"20040630", "200406", "200407"},
           {"20041220", "200412", "200412"},
           {"20041231", "200412", "no accounting period"},
           {"20050105", "200501", "no accounting period"},
           {"20040230", "not a calendar date", "not a calendar date"},
           {"20041299", "not a calendar date", "not a calendar date"},
           {"20041301", "not a calendar date", "not a calendar date"},
           {"2004063", "not a calendar date", "not a calendar date"},
       }) {
    for (bool calendarMonths : {true, false}) {
      // A new ledger for each date and kind, so that no parameter or period carries over from the
      // case before.
      LedgerFixture ledger;
      ledger.SetParameter(7, "CFA003", "06");
      if (!calendarMonths) {
        ledger.SetParameter(7, "CFA005", "F");
        // The first period starts in the year before, so it stands outside the loop, where month -
        // 1 would give the month 00.
        ledger.AddPeriod("2004", "01", "20031226", "20040125");
        for (int month = 2; month <= 12; ++month) {
          // Each buffer holds its digits and the closing zero, two and eight digits; the loop
          // keeps the month at 12 or below, so nothing is cut off.
          char period[3], first[9], last[9];
          std::snprintf(period, sizeof period, "%02d", month);
          std::snprintf(first, sizeof first, "2004%02d26", month - 1);
          std::snprintf(last, sizeof last, "2004%02d25", month);
          ledger.AddPeriod("2004", period, first, last);
        }
      }
      const std::string expected = calendarMonths ? c.calendarPeriod : c.kjsnabPeriod;
      const std::string what = "voucher 01-20040600000001";
      // Stays empty when the call throws, so the comparison with a period key then fails and
      // prints the error.
      std::string got;
      const std::string error =
          ErrorOf([&] { got = ledger::RequireWritableDate(ledger.db(), c.date, what).Key(); });
      const std::string label = std::string(c.date) + (calendarMonths ? " calendar" : " KJSNAB");
      // Six characters are a period key, hence a date that must be taken; the longer texts are the
      // words of a refusal.
      if (expected.size() == 6) {
        EXPECT_EQ(got, expected) << label << ": " << error;
        continue;
      }
      ASSERT_FALSE(error.empty()) << label << " taken as " << got;
      // The message must begin with the caller's own name for what it was writing.
      EXPECT_EQ(error.rfind(what + ": ", 0), 0u) << error;
      // A case such as "200405 closed" stands for the whole sentence: its first six characters are
      // put into "lies in period 200405, which is closed; the open period is 200406".
      if (expected.ends_with(" closed")) {
        EXPECT_NE(error.find(std::string(kClosed) + " " + expected.substr(0, 6) +
                             ", which is closed; the open period is 200406"),
                  std::string::npos)
            << label << ": " << error;
      } else {
        EXPECT_NE(error.find(expected), std::string::npos) << label << ": " << error;
      }
    }
  }
}

TEST(RequireWritableDate, NeedsAnOpenPeriod) {
  LedgerFixture ledger;
  // Only the year is removed and the date is a real one, so the refusal can come only from the
  // open period that is not set.
  ledger.Exec("delete from HOSTPARAM where PKEY = 'CFA002'");
  EXPECT_NE(ErrorOf([&] {
              ledger::RequireWritableDate(ledger.db(), "20040115", "voucher");
            }).find("7:CFA002 is not set"),
            std::string::npos);
}

}  // namespace
}  // namespace ledgertest
