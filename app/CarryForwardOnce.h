#pragma once
// "Once per month" (run --once): what the host checks under the write lock before the plug-in
// starts. It refuses what the wizard refuses (a voucher date outside the open period, a
// period that still holds unposted vouchers) and a month carried forward already.
//
// A carry-forward voucher is a voucher of any type dated in the period that holds the voucher
// date, with a line whose summary is the carry-forward's own ("期间损益结转"), as `volhost
// confirm --period` finds them; vouchers made before volhost kept any record count as well.
// One that a posted reversal (冲销) takes out of the balances again is not in force, unless
// that reversal is itself reversed and posted.
#include <optional>
#include <string>

#include "runtime/RunOutcome.h"
#include "runtime/Session.h"

namespace volhost {

// How a run --once on `session` ends before the plug-in starts: refused, or carried forward
// already; nothing when the plug-in may run. The session's parameters are this run's, its
// --param settings included.
std::optional<runtime::RunOutcome> RefuseOnce(runtime::Session& session);

}  // namespace volhost
