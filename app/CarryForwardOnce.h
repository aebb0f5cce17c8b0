#pragma once
// "Once per month": whether the ledger holds a carry-forward of a month already. A
// carry-forward voucher is a voucher of the type that an unattended run posts (the ledger's
// default voucher type), dated in the month, with a line whose summary is the carry-forward's
// own ("期间损益结转"); vouchers posted before volhost kept any record count as well.
#include <string>

#include "host/Gateway.h"

namespace volhost {

// "TYPE-NUMBER" of the first carry-forward voucher of `month` ("YYYYMM"), else empty.
std::string ExistingCarryForward(host::Gateway& gateway, const std::string& month);

}  // namespace volhost
