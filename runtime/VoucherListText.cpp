#include "runtime/VoucherListText.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

namespace runtime {

std::string ListedAmount(host::Decimal value) {
  std::string text = value.ToString();
  const std::size_t point = text.find('.');
  const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
  if (point == std::string::npos) text += '.';
  if (decimals < 2) text += std::string(2 - decimals, '0');
  return text;
}

void PrintVoucherList(const std::vector<ledger::VoucherSummary>& vouchers, std::ostream& out) {
  std::size_t keyWidth = 6;
  for (const auto& v : vouchers) keyWidth = std::max(keyWidth, v.key.ToString().size());
  out << std::left << std::setw(static_cast<int>(keyWidth)) << "VOUCHER"
      << "  DATE      " << std::right << std::setw(16) << "DEBIT" << std::setw(16) << "CREDIT"
      << "  POSTED  MAKER     LINES\n";
  for (const auto& v : vouchers) {
    out << std::left << std::setw(static_cast<int>(keyWidth)) << v.key.ToString() << "  "
        << std::setw(8) << v.date << "  " << std::right << std::setw(16) << ListedAmount(v.debit)
        << std::setw(16) << ListedAmount(v.credit) << "  " << std::left << std::setw(6)
        << (v.posted ? "T" : "F") << "  " << std::setw(8) << v.maker << "  " << std::right
        << std::setw(5) << v.lines << "\n";
  }
  out << std::left << vouchers.size() << (vouchers.size() == 1 ? " voucher\n" : " vouchers\n");
}

}  // namespace runtime
