#pragma once
// Accounting periods: calendar months when the ledger says so (CFA005 = "T"), else the rows of
// KJSNAB with their first and last dates. A date is a "YYYYMMDD" text.
#include <optional>
#include <string>

#include "host/Export.h"
#include "host/Gateway.h"

namespace ledger {

struct Period {
  std::string year;    // "YYYY"
  std::string period;  // two characters
  std::string first;   // first date
  std::string last;    // last date
  std::string Key() const { return year + period; }
};

// The period of `year` and `period`; nothing when the ledger has no such period (with calendar
// months: a month other than 01 to 12). A calendar month runs from day 01 to day 31, which
// takes in every date of the month.
VOLHOST_API std::optional<Period> PeriodOf(host::Gateway& gateway, bool calendarMonths,
                                           const std::string& year, const std::string& period);

// The period by its key "YYYYMM"; raises HostError for a key that is not six digits.
VOLHOST_API std::optional<Period> PeriodOfKey(host::Gateway& gateway, bool calendarMonths,
                                              const std::string& key);

// The same, raising HostError that names the period when the ledger has none.
VOLHOST_API Period ExistingPeriodOfKey(host::Gateway& gateway, bool calendarMonths,
                                       const std::string& key);

// The period that holds `date` (the latest, should KJSNAB hold two); nothing when none does.
// Raises HostError for a date that is not a calendar date "YYYYMMDD".
VOLHOST_API std::optional<Period> PeriodOfDate(host::Gateway& gateway, bool calendarMonths,
                                               const std::string& date);

// Whether the text is `count` decimal digits.
VOLHOST_API bool IsDigits(const std::string& text, std::size_t count);

}  // namespace ledger
