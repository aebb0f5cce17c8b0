#pragma once
// After a generation: each voucher is confirmed at once when the ledger asks for it (always
// in an unattended run), and a calling module gets VOLDA09 opened on each.
#include <vector>

#include "generation/CarryForwardOutcome.h"
#include "generation/CarryForwardRequest.h"
#include "host/TurDECoder.h"

namespace volda28 {

// The vouchers in the order posted; each is confirmed, then shown, before the next.
void RunAfterStep(host::TurDECoder& decoder, Way way, const std::vector<PostedVoucher>& vouchers);

}  // namespace volda28
