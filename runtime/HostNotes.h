#pragma once
// What the host adds to a plug-in's message or warning from what it knows of the ledger, so
// that the user sees how to go on: the open period, and the vouchers that are not posted.
#include <string>

#include "host/Export.h"
#include "host/Gateway.h"
#include "ledger/OpenPeriod.h"

namespace runtime {

// "当前会计期间：2004年12月（2004年12月1日至2004年12月31日）。此前的期间已结账：凭证日期不可早于
// 2004年12月1日。" Raises HostError when the ledger has no open period.
VOLHOST_API std::string OpenPeriodNote(host::Gateway& gateway,
                                       const ledger::ParameterLookup& parameter);

// The vouchers of the open period that are not posted, by date: the first ten with their
// dates, and how many more; and the command that posts them, with `ledgerOption` ("--db
// demo.sqlite") naming the ledger. Empty when there is none.
VOLHOST_API std::string UnpostedVouchersNote(host::Gateway& gateway,
                                             const ledger::ParameterLookup& parameter,
                                             const std::string& ledgerOption);

}  // namespace runtime
