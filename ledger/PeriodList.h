#pragma once
// The periods of the ledger as `volhost periods` lists them, each closed, open or not yet open,
// with who closed it and when.
#include <optional>
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/Gateway.h"
#include "ledger/Closing.h"
#include "ledger/Periods.h"

namespace ledger {

enum class PeriodState { kClosed, kOpen, kLater };

struct ListedPeriod {
  Period period;
  PeriodState state = PeriodState::kLater;
  std::optional<ClosingRecord> closed;  // the latest record of a closed period, if any
};

struct PeriodListing {
  Period open;
  bool calendarMonths = false;
  std::vector<ListedPeriod> periods;
};

// The rows of KJSNAB by year and period; with calendar months, every month from January of the
// first year that holds balances (or of the open year, whichever is earlier) to December of
// the open year. The day a calendar month ends is its real last day.
VOLHOST_API PeriodListing ListPeriods(host::Gateway& gateway);

}  // namespace ledger
