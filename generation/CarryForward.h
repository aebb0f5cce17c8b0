#pragma once
// The carry-forward: the year-to-date balances of the transfer month's year and the vouchers
// made of them (one for every 499 balance rows), all in one transaction on the host's
// connection. Plain code over the request and the host's TurDECoder; it shows no message, the
// caller does.
#include <string>

#include "generation/CarryForwardOutcome.h"
#include "generation/CarryForwardProgress.h"
#include "generation/CarryForwardRequest.h"
#include "host/TurDECoder.h"

namespace volda28 {

// `workTableError` is what the working table's creation reported, empty when it was made.
// Raises HostError for a transfer month that does not read by position, RefusedError for a
// balance row with a NULL amount, and any database error (after the transaction has been
// rolled back: no voucher is left). `progress`, when given, hears of the stages and of the rows
// written.
CarryForwardOutcome CarryForward(const CarryForwardRequest& request, host::TurDECoder& decoder,
                                 const std::string& workTableError,
                                 CarryForwardProgress* progress = nullptr);

}  // namespace volda28
