#pragma once
// "Once per month" (run --once): what the host checks under the write lock before the plug-in
// starts. It refuses what the wizard refuses (a voucher date outside the open period, a
// period that still holds unposted vouchers) and a month carried forward already.
//
// A carry-forward voucher is a voucher of the type that an unattended run makes (the ledger's
// default voucher type), dated in the month, with a line whose summary is the carry-forward's
// own ("期间损益结转"); vouchers made before volhost kept any record count as well. One that a
// posted reversal (冲销) takes out of the balances again counts as not made, unless that
// reversal is itself reversed and posted.
#include <optional>
#include <string>

#include "host/Gateway.h"
#include "runtime/RunOutcome.h"
#include "runtime/Session.h"

namespace volhost {

// "TYPE-NUMBER" of the first carry-forward voucher of `month` ("YYYYMM") that is in force,
// else empty.
std::string ExistingCarryForward(host::Gateway& gateway, const std::string& month);

// How a run --once on `session` ends before the plug-in starts: refused, or carried forward
// already; nothing when the plug-in may run. The session's parameters are this run's, its
// --param settings included.
std::optional<runtime::RunOutcome> RefuseOnce(runtime::Session& session);

}  // namespace volhost
