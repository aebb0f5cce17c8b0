#pragma once
// A small demo company for a new ledger: chart of accounts, voucher types, the periods and a
// year of balances of 2004, system parameters, and two posted vouchers.
#include "host/Export.h"
#include "host/Gateway.h"

namespace runtime {

// Fills an empty ledger in one transaction. The data are the same on every call: an
// unattended carry-forward on 20041231 finds balances to transfer and no unposted voucher.
VOLHOST_API void FillDemoLedger(host::Gateway& gateway);

}  // namespace runtime
