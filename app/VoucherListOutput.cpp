#include "VoucherListOutput.h"

#include <iomanip>
#include <ostream>

#include "Json.h"

namespace volhost {

namespace {

// "12000.00", "0.1234", "-3.50": the exact value, never fewer than two decimals.
std::string Amount(host::Decimal value) {
  std::string text = value.ToString();
  const std::size_t point = text.find('.');
  const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
  if (point == std::string::npos) text += '.';
  if (decimals < 2) text += std::string(2 - decimals, '0');
  return text;
}

}  // namespace

void PrintVoucherTable(const std::vector<ledger::VoucherSummary>& vouchers, std::ostream& out) {
  std::size_t keyWidth = 6;
  for (const auto& v : vouchers) keyWidth = std::max(keyWidth, v.key.ToString().size());
  out << std::left << std::setw(static_cast<int>(keyWidth)) << "VOUCHER"
      << "  DATE      " << std::right << std::setw(16) << "DEBIT" << std::setw(16) << "CREDIT"
      << "  POSTED  MAKER     LINES\n";
  for (const auto& v : vouchers) {
    out << std::left << std::setw(static_cast<int>(keyWidth)) << v.key.ToString() << "  "
        << std::setw(8) << v.date << "  " << std::right << std::setw(16) << Amount(v.debit)
        << std::setw(16) << Amount(v.credit) << "  " << std::left << std::setw(6)
        << (v.posted ? "T" : "F") << "  " << std::setw(8) << v.maker << "  " << std::right
        << std::setw(5) << v.lines << "\n";
  }
  out << std::left << vouchers.size() << (vouchers.size() == 1 ? " voucher\n" : " vouchers\n");
}

void PrintVoucherJson(const std::vector<ledger::VoucherSummary>& vouchers, std::ostream& out) {
  out << "{\"vouchers\":[";
  for (std::size_t k = 0; k < vouchers.size(); ++k) {
    const auto& v = vouchers[k];
    out << (k ? "," : "") << "{\"type\":" << JsonString(v.key.type)
        << ",\"number\":" << JsonString(v.key.number) << ",\"date\":" << JsonString(v.date)
        << ",\"debit\":" << v.debit.ToString() << ",\"credit\":" << v.credit.ToString()
        << ",\"posted\":" << (v.posted ? "true" : "false") << ",\"maker\":" << JsonString(v.maker)
        << ",\"lines\":" << v.lines << "}";
  }
  out << "]}\n";
}

}  // namespace volhost
