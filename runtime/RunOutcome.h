#pragma once
// How a run of a plug-in ended, decided by the host from what the plug-in reported and what
// reached the host: one line for standard error, and the same as one JSON object. The exit
// statuses: 0 the module ran and closed normally (vouchers made, nothing to carry forward, a
// preview), 1 an error reached the host or the run was refused, 3 made but a later step failed
// (finish that step; do not run it again), 4 carried forward already (a run "once"), 5 the
// connection was lost during the commit and whether the vouchers are in is not known. A voucher
// a run makes is not posted (记账) yet: `volhost post` posts it.
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/Gateway.h"
#include "host/RunReport.h"
#include "runtime/Session.h"

namespace runtime {

struct RunOutcome {
  enum class Kind {
    kMade,
    kNothingToCarryForward,
    kRefused,
    kFailed,
    kFailedAfterMaking,
    kPreview,
    kAlreadyCarriedForward,
    kCommitUnknown,
  };
  Kind kind = Kind::kRefused;
  std::string detail;  // what the line says after the kind
  std::string period;
  std::vector<host::ReportedVoucher> vouchers;
  // Balances the plug-in left because they are below a cent (the line names them too).
  std::vector<std::string> leftBelowACent;
  int exitStatus = 1;
};

// The outcome of a module that returned `moduleResult` (DsPlugIn's result) on `session`.
VOLHOST_API RunOutcome DecideOutcome(const Session& session, int moduleResult, bool preview);

// An error before the module ran (the ledger could not be opened, say).
VOLHOST_API RunOutcome FailedBeforeTheRun(const std::string& error);

// The host refused the run before the module wrote anything, for the reason `why`.
VOLHOST_API RunOutcome RefusedBeforeTheRun(const std::string& why, const std::string& period);

// "--once" found the month carried forward already by `voucherKey`.
VOLHOST_API RunOutcome AlreadyCarriedForward(const std::string& voucherKey,
                                             const std::string& period);

// The one line on standard error: "made (not posted): …", "nothing to carry forward: …",
// "refused: …", "failed: …", "preview: …", "already carried forward: …", "unknown: …".
VOLHOST_API std::string OutcomeLine(const RunOutcome& outcome);

// The outcome as one JSON object, with each voucher's lines read from `gateway` and the coded
// messages the session showed.
VOLHOST_API std::string OutcomeJson(const RunOutcome& outcome, const Session* session,
                                    host::Gateway* gateway);

}  // namespace runtime
