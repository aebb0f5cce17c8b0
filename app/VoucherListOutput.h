#pragma once
// `volhost vouchers` output for programs: one JSON object (the table for people is
// runtime::PrintVoucherList).
#include <iosfwd>
#include <vector>

#include "ledger/VoucherList.h"

namespace volhost {

// {"vouchers": [{"key", "type", "number", "date", "debitTotal", "creditTotal", "posted",
// "maker", "lineCount"}, …]}, named as the run's JSON names them; amounts are exact decimal
// texts, so that no reader rounds them through a binary number.
void PrintVoucherJson(const std::vector<ledger::VoucherSummary>& vouchers, std::ostream& out);

}  // namespace volhost
