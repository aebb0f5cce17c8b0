#pragma once
// Closing the month (结账) and reopening it (反结账). Closing the open period moves the open
// period (CFA002/CFA003) to the next one; reopening moves it back to the last closed one. Each
// is recorded in the host's table HOSTCLOSE: the period, the action, who, when and why. A
// ledger made by another tool that lacks the table gets it with the first record.
#include <string>
#include <vector>

#include "host/Decimal.h"
#include "host/Export.h"
#include "host/Gateway.h"
#include "ledger/Periods.h"
#include "ledger/VoucherKey.h"

namespace ledger {

// Who acts, and when on the local clock ("YYYY-MM-DD hh:mm:ss.zzz").
struct ClosingContext {
  std::string user;
  std::string at;
};

// One record of HOSTCLOSE.
struct ClosingRecord {
  std::string period;  // "YYYYMM"
  std::string action;  // kActionClose or kActionReopen
  std::string user;
  std::string at;
  std::string reason;  // empty for a close
  friend bool operator==(const ClosingRecord&, const ClosingRecord&) = default;
};

inline constexpr const char* kActionClose = "CLOSE";
inline constexpr const char* kActionReopen = "REOPEN";
// The longest reason HOSTCLOSE holds, in bytes.
inline constexpr std::size_t kMaxReasonBytes = 255;

// The profit-and-loss balance of one account that the carry-forward would move: the
// year-to-date local balances (debit - credit) of its groups of the balance query (by currency
// and auxiliary codes), added up.
struct OpenBalance {
  std::string account;
  host::Decimal amount;
  int groups = 0;
  friend bool operator==(const OpenBalance&, const OpenBalance&) = default;
};

// Why a period cannot be closed yet; empty lists when nothing stands in the way.
struct CloseObstacles {
  std::vector<VoucherKey> unposted;
  std::vector<OpenBalance> balances;
};

// What stands in the way of closing `period` (the year's profit-and-loss balances are looked
// at only when `checkBalances`).
VOLHOST_API CloseObstacles ObstaclesToClosing(host::Gateway& gateway, const Period& period,
                                              bool checkBalances);

// The period after / before `period`: the next calendar month (December -> January of the next
// year), or the next KJSNAB row by year and period. Nothing when KJSNAB has none.
VOLHOST_API std::optional<Period> NextPeriod(host::Gateway& gateway, bool calendarMonths,
                                             const Period& period);
VOLHOST_API std::optional<Period> PreviousPeriod(host::Gateway& gateway, bool calendarMonths,
                                                 const Period& period);

// Whether the ledger carries the profit and loss forward only at year end (表结法, node 7
// CARRYYEAREND = "T"): then only the year's last period needs them at zero to be closed.
VOLHOST_API bool CarriesForwardAtYearEnd(host::Gateway& gateway);

// Closes `periodKey`, which must be the open period, and returns the new open period. Refuses
// (RefusedError, nothing written) another period, a period with unposted vouchers and one
// whose profit-and-loss balances are not zero, naming them.
VOLHOST_API Period ClosePeriod(host::Gateway& gateway, const std::string& periodKey,
                               const ClosingContext& context);

// Reopens the last closed period, the one just before the open period, and returns it.
// `periodKey`, when given, must name that period. `reason` is required and at most
// kMaxReasonBytes bytes.
VOLHOST_API Period ReopenPeriod(host::Gateway& gateway, const std::string& periodKey,
                                const std::string& reason, const ClosingContext& context);

// Every record, oldest first; none when the ledger has no table HOSTCLOSE.
VOLHOST_API std::vector<ClosingRecord> ReadClosingRecords(host::Gateway& gateway);

}  // namespace ledger
