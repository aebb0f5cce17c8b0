#pragma once
// After a generation: each voucher is confirmed at once when the ledger asks for it (always
// in an unattended run), and a calling module gets VOLDA09 opened on it.
#include "generation/CarryForwardOutcome.h"
#include "generation/CarryForwardRequest.h"
#include "host/TurDECoder.h"

namespace volda28 {

void RunAfterStep(host::TurDECoder& decoder, Way way, const PostedVoucher& voucher);

}  // namespace volda28
