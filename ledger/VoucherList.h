#pragma once
// The vouchers of a ledger, one summary each, for `volhost vouchers` and for the list of the
// vouchers that one generation posted.
#include <optional>
#include <string>
#include <vector>

#include "host/Decimal.h"
#include "host/Export.h"
#include "host/Gateway.h"
#include "ledger/Periods.h"
#include "ledger/VoucherKey.h"

namespace ledger {

struct VoucherFilter {
  std::optional<Period> period;  // dated within it
  std::string type;              // empty: every type
  bool unpostedOnly = false;
};

struct VoucherSummary {
  VoucherKey key;
  std::string date;
  host::Decimal debit;   // the local amounts of the debit lines, summed exactly
  host::Decimal credit;  // and of the credit lines
  bool posted = false;   // NDA011 = "T"
  std::string maker;     // NDA009
  int lines = 0;
};

// The vouchers that pass `filter`, by type and number.
VOLHOST_API std::vector<VoucherSummary> ListVouchers(host::Gateway& gateway,
                                                     const VoucherFilter& filter);

// The vouchers `type`-`numbers`, in the order given, with the totals of their headers (as the
// printout of a voucher heads it; a generation writes them as the sums of the lines); raises
// HostError when one is missing.
VOLHOST_API std::vector<VoucherSummary> ListVouchersNumbered(
    host::Gateway& gateway, const std::string& type, const std::vector<std::string>& numbers);

}  // namespace ledger
