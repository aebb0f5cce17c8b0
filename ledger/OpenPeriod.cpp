/*
 * Reads from the host parameters which accounting period is open and decides from it whether a
 * date may be written. ReadOpenPeriod checks the form of year and period, then has PeriodOf look
 * the period up, so a well-formed pair the ledger does not know is refused too.
 * RequireWritableDate finds the period of a date and compares its key with the open one.
 */
#include "ledger/OpenPeriod.h"

#include "data/Names.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "ledger/Parameters.h"

namespace ledger {

namespace {

std::string ParameterName(const char* key) {
  return "HOSTPARAM " + std::to_string(data::kNodeLedger) + ":" + key;
}

[[noreturn]] void RefuseOpenPeriod(const std::string& problem) {
  throw host::RefusedError(
      "The ledger's open period is not usable: " + problem +
      ". Set the open year and period, e.g. volhost params --db FILE 7:CFA002=2004 7:CFA003=12");
}

std::string RequiredParameter(const ParameterLookup& parameter, const char* key, std::size_t digits,
                              const char* shape) {
  const std::string value = parameter(data::kNodeLedger, key);
  if (value.empty()) RefuseOpenPeriod(ParameterName(key) + " is not set");
  // Keys are compared as text, so the widths must hold: a period given as 3 instead of 03 would
  // sort wrongly.
  if (!IsDigits(value, digits))
    RefuseOpenPeriod(ParameterName(key) + " is '" + value + "', not " + shape);
  return value;
}

}  // namespace

bool IsCalendarDate(const std::string& yyyymmdd) { return host::IsCalendarDate(yyyymmdd); }

Period ReadOpenPeriod(host::Gateway& gateway) {
  // A parameter without a row becomes the empty text, which RequiredParameter refuses as not set.
  return ReadOpenPeriod(gateway, [&gateway](int node, const std::string& key) {
    return ReadParameter(gateway, node, key).value_or("");
  });
}

Period ReadOpenPeriod(host::Gateway& gateway, const ParameterLookup& parameter) {
  const std::string year = RequiredParameter(parameter, data::kOpenYear, 4, "a year YYYY");
  const std::string period = RequiredParameter(parameter, data::kOpenPeriod, 2, "a period MM");
  const bool calendarMonths = host::IsFlagSet(parameter(data::kNodeLedger, data::kCalendarPeriods));
  const auto open = PeriodOf(gateway, calendarMonths, year, period);
  if (!open)
    RefuseOpenPeriod("the ledger has no period " + year + period +
                     (calendarMonths ? " (its periods are the calendar months 01 to 12)"
                                     : " in KJSNAB (NAB001 " + year + ", NAB002 " + period + ")"));
  return *open;
}

// Text order is time order because year and period have fixed widths: 200412 sorts before 200501.
// The open period and later ones do not count as closed.
bool IsClosed(const Period& period, const Period& open) { return period.Key() < open.Key(); }

Period RequireWritableDate(host::Gateway& gateway, const std::string& date,
                           const std::string& what) {
  // Checked before PeriodOfDate, whose own error for a bad date would not name `what`.
  if (!IsCalendarDate(date))
    throw host::RefusedError(what + ": '" + date + "' is not a calendar date YYYYMMDD");
  const auto period = PeriodOfDate(gateway, CalendarPeriods(gateway), date);
  if (!period)
    throw host::RefusedError(what + ": no accounting period holds " + date + " (KJSNAB)");
  const Period open = ReadOpenPeriod(gateway);
  if (IsClosed(*period, open))
    throw host::RefusedError(what + ": " + date + " lies in period " + period->Key() +
                             ", which is closed; the open period is " + open.Key());
  return *period;
}

}  // namespace ledger
