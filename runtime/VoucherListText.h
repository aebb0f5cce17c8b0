#pragma once
// The list of vouchers as text: what `volhost vouchers` prints, and what VOLDA09 prints for
// the vouchers of a generation that posted several. In the reader's language
// (ListingLanguage.h), amounts in the one format of text output.
#include <iosfwd>
#include <vector>

#include "host/Export.h"
#include "ledger/VoucherList.h"

namespace runtime {

// One line per voucher under a heading: voucher, date, debit and credit totals, posted or
// not, maker, line count; then the count of vouchers.
VOLHOST_API void PrintVoucherList(const std::vector<ledger::VoucherSummary>& vouchers,
                                  std::ostream& out);

}  // namespace runtime
