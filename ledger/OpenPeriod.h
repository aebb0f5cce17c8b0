#pragma once
// The open period (HOSTPARAM node 7: CFA002 its year, CFA003 its period) and the dates that
// may still be written: a period before the open one is closed (结账), and a date that is no
// calendar date, or lies in no period, belongs nowhere.
#include <functional>
#include <string>

#include "host/Export.h"
#include "host/Gateway.h"
#include "ledger/Periods.h"

namespace ledger {

// True when `yyyymmdd` is a real calendar date written "YYYYMMDD" (20040229 is, 20040230,
// 20041299 and 20041301 are not).
VOLHOST_API bool IsCalendarDate(const std::string& yyyymmdd);

// The open period. Raises HostError that names what is missing and how to set it when CFA002
// or CFA003 is missing or malformed, or when the ledger has no such period.
VOLHOST_API Period ReadOpenPeriod(host::Gateway& gateway);

// A system parameter by node and key as one run reads it (its own settings over HOSTPARAM);
// empty when not set.
using ParameterLookup = std::function<std::string(int node, const std::string& key)>;

// The same, with CFA002, CFA003 and CFA005 as `parameter` reads them.
VOLHOST_API Period ReadOpenPeriod(host::Gateway& gateway, const ParameterLookup& parameter);

// The period of `date`, which a writing command is about to write into. Raises HostError that
// names `what` (e.g. "voucher 01-20041200000001") when the date is not a calendar date, lies
// in no period, or lies in a closed period (naming the open one).
VOLHOST_API Period RequireWritableDate(host::Gateway& gateway, const std::string& date,
                                       const std::string& what);

// Whether `period` lies before the open period `open`, that is, is closed.
VOLHOST_API bool IsClosed(const Period& period, const Period& open);

}  // namespace ledger
