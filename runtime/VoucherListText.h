#pragma once
// The list of vouchers as text: what `volhost vouchers` prints, and what VOLDA09 prints for
// the vouchers of a generation that posted several.
#include <iosfwd>
#include <string>
#include <vector>

#include "host/Decimal.h"
#include "host/Export.h"
#include "ledger/VoucherList.h"

namespace runtime {

// "12000.00", "0.1234", "-3.50": the exact amount, never fewer than two decimals.
VOLHOST_API std::string ListedAmount(host::Decimal value);

// One line per voucher under a heading: voucher, date, debit and credit totals, posted (T or
// F), maker, line count; then the count of vouchers.
VOLHOST_API void PrintVoucherList(const std::vector<ledger::VoucherSummary>& vouchers,
                                  std::ostream& out);

}  // namespace runtime
