/*
 * Builds the list of periods and marks each as closed, open or later by comparing its key with
 * that of the open period. The periods come from the calendar or from KJSNAB, as the ledger's
 * setting says, and closed ones are matched with the closing records by key. An unusable open
 * period raises an error before any list is built.
 */
#include "ledger/PeriodList.h"

#include <cstdlib>
#include <map>

#include "host/Helpers.h"
#include "ledger/OpenPeriod.h"
#include "ledger/Parameters.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"

namespace ledger {

namespace {

// The first year that holds balances, when it is a year.
std::optional<int> FirstBalanceYear(host::Gateway& gateway) {
  Rows rows(gateway.query(sql::kSelectFirstBalanceYear));
  if (!rows.Next()) return std::nullopt;
  const std::string year = rows.Text("FIRSTYEAR");
  // Year 0000 is turned down because PeriodOf finds no period in it, and CalendarMonths
  // dereferences that result unchecked.
  if (!IsDigits(year, 4) || year == "0000") return std::nullopt;
  return std::atoi(year.c_str());
}

std::vector<Period> CalendarMonths(host::Gateway& gateway, const Period& open) {
  const int openYear = std::atoi(open.year.c_str());
  // Without a usable balance year the list starts at the open year; balances that begin after the
  // open year do not move the start forward.
  const int firstYear = std::min(openYear, FirstBalanceYear(gateway).value_or(openYear));
  std::vector<Period> months;
  for (int year = firstYear; year <= openYear; ++year)
    for (int month = 1; month <= 12; ++month) {
      char key[8];
      std::snprintf(key, sizeof key, "%04d%02d", year, month);
      Period period = *PeriodOfKey(gateway, true, key);
      period.last = host::GetAfterNDays(period.first, 0, 2);  // its real last day
      months.push_back(period);
    }
  return months;
}

std::vector<Period> KjsnabPeriods(host::Gateway& gateway) {
  std::vector<Period> periods;
  Rows rows(gateway.query(sql::kSelectPeriods));
  while (rows.Next())
    periods.push_back(
        {rows.Text("NAB001"), rows.Text("NAB002"), rows.Text("NAB003"), rows.Text("NAB004")});
  return periods;
}

}  // namespace

PeriodListing ListPeriods(host::Gateway& gateway) {
  PeriodListing listing{ReadOpenPeriod(gateway), CalendarPeriods(gateway), {}};
  std::map<std::string, ClosingRecord> latest;
  // A later record for the same period overwrites the earlier one, so the last one returned
  // stands.
  for (const ClosingRecord& record : ReadClosingRecords(gateway)) latest[record.period] = record;
  for (const Period& period :
       listing.calendarMonths ? CalendarMonths(gateway, listing.open) : KjsnabPeriods(gateway)) {
    ListedPeriod listed{period, PeriodState::kLater, std::nullopt};
    if (period.Key() == listing.open.Key()) listed.state = PeriodState::kOpen;
    if (IsClosed(period, listing.open)) {
      listed.state = PeriodState::kClosed;
      const auto record = latest.find(period.Key());
      // A period whose last record is some other action is still listed as closed, but without a
      // closing record.
      if (record != latest.end() && record->second.action == kActionClose)
        listed.closed = record->second;
    }
    listing.periods.push_back(listed);
  }
  return listing;
}

}  // namespace ledger
