#pragma once
// `volhost vouchers` output: a table for people, or one JSON object for programs.
#include <iosfwd>
#include <vector>

#include "ledger/VoucherList.h"

namespace volhost {

// One line per voucher under a heading: voucher, date, debit and credit totals, posted (T or
// F), maker, line count. Amounts exact, with at least two decimals.
void PrintVoucherTable(const std::vector<ledger::VoucherSummary>& vouchers, std::ostream& out);

// {"vouchers": [{"key", "type", "number", "date", "debitTotal", "creditTotal", "posted",
// "maker", "lineCount"}, …]}, named as the run's JSON names them; amounts are exact decimal
// texts, so that no reader rounds them through a binary number.
void PrintVoucherJson(const std::vector<ledger::VoucherSummary>& vouchers, std::ostream& out);

}  // namespace volhost
