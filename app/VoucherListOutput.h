#pragma once
// `volhost vouchers` output: a table for people, or one JSON object for programs.
#include <iosfwd>
#include <vector>

#include "ledger/VoucherList.h"

namespace volhost {

// One line per voucher under a heading: voucher, date, debit and credit totals, posted (T or
// F), maker, line count. Amounts exact, with at least two decimals.
void PrintVoucherTable(const std::vector<ledger::VoucherSummary>& vouchers, std::ostream& out);

// {"vouchers":[{"type":…,"number":…,"date":…,"debit":…,"credit":…,"posted":…,"maker":…,
// "lines":…}, …]} on one line; amounts are JSON numbers with their exact decimals.
void PrintVoucherJson(const std::vector<ledger::VoucherSummary>& vouchers, std::ostream& out);

}  // namespace volhost
