#pragma once
// After a generation: each voucher is confirmed at once when the ledger asks for it (always
// in an unattended run), and a calling module gets VOLDA09 opened on them: on the voucher, or
// on the list of them when there are several.
#include <vector>

#include "generation/CarryForwardOutcome.h"
#include "generation/CarryForwardRequest.h"
#include "host/TurDECoder.h"

namespace volda28 {

// The vouchers in the order posted; all are confirmed before VOLDA09 opens, once.
void RunAfterStep(host::TurDECoder& decoder, Way way, const std::vector<PostedVoucher>& vouchers);

}  // namespace volda28
