/*
 * Finds accounting periods by year and period, by key or by date. With calendar months the period
 * is computed from the text alone; otherwise the first row of a KJSNAB query supplies it, and no
 * row gives nothing. PeriodOfKey splits the key and hands it to PeriodOf, and ExistingPeriodOfKey
 * turns an empty result into an error.
 */
#include "ledger/Periods.h"

#include "host/Errors.h"
#include "host/Helpers.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"

namespace ledger {

namespace {

Period CalendarMonth(const std::string& year, const std::string& period) {
  // Dates are compared as text, so the last day need not exist: 20040229 sorts before 20040231,
  // and 20040301 after it.
  return {year, period, year + period + "01", year + period + "31"};
}

std::optional<Period> FirstPeriod(Rows& rows) {
  if (!rows.Next()) return std::nullopt;
  return Period{rows.Text("NAB001"), rows.Text("NAB002"), rows.Text("NAB003"), rows.Text("NAB004")};
}

}  // namespace

bool IsDigits(const std::string& text, std::size_t count) {
  // The length must match exactly, so signs, blanks and missing leading zeros all fail.
  if (text.size() != count) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::optional<Period> PeriodOf(host::Gateway& gateway, bool calendarMonths, const std::string& year,
                               const std::string& period) {
  if (calendarMonths) {
    // Month 00 or 13, or the year 0000, names no calendar month.
    if (!host::IsCalendarDate(year + period + "01")) return std::nullopt;
    return CalendarMonth(year, period);
  }
  Rows rows(gateway.query(sql::kSelectPeriod, {year, period}));
  return FirstPeriod(rows);
}

std::optional<Period> PeriodOfKey(host::Gateway& gateway, bool calendarMonths,
                                  const std::string& key) {
  // Must come before the split, which relies on six characters: 200403 gives year 2004 and period
  // 03.
  if (!IsDigits(key, 6)) throw host::HostError("'" + key + "' is not a period YYYYMM");
  return PeriodOf(gateway, calendarMonths, key.substr(0, 4), key.substr(4, 2));
}

Period ExistingPeriodOfKey(host::Gateway& gateway, bool calendarMonths, const std::string& key) {
  auto period = PeriodOfKey(gateway, calendarMonths, key);
  if (!period && calendarMonths)
    throw host::HostError("The ledger has no accounting period " + key +
                          ": its periods are the calendar months 01 to 12 (HOSTPARAM 7:CFA005)");
  if (!period)
    throw host::HostError("The ledger has no accounting period " + key +
                          " in KJSNAB (its periods are not calendar months: HOSTPARAM 7:CFA005)");
  return *period;
}

std::optional<Period> PeriodOfDate(host::Gateway& gateway, bool calendarMonths,
                                   const std::string& date) {
  if (!host::IsCalendarDate(date))
    throw host::HostError("'" + date + "' is not a calendar date YYYYMMDD");
  // A valid date always has a calendar month, so this way never returns nothing and needs no
  // query.
  if (calendarMonths) return CalendarMonth(date.substr(0, 4), date.substr(4, 2));
  Rows rows(gateway.query(sql::kSelectPeriodOfDate, {date, date}));
  return FirstPeriod(rows);
}

}  // namespace ledger
