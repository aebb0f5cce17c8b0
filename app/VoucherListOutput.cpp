#include "VoucherListOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <iomanip>
#include <ostream>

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
  QJsonArray list;
  for (const auto& v : vouchers) {
    QJsonObject voucher;
    voucher["key"] = QString::fromStdString(v.key.ToString());
    voucher["type"] = QString::fromStdString(v.key.type);
    voucher["number"] = QString::fromStdString(v.key.number);
    voucher["date"] = QString::fromStdString(v.date);
    voucher["debitTotal"] = QString::fromStdString(v.debit.ToString());
    voucher["creditTotal"] = QString::fromStdString(v.credit.ToString());
    voucher["posted"] = v.posted;
    voucher["maker"] = QString::fromStdString(v.maker);
    voucher["lineCount"] = v.lines;
    list.append(voucher);
  }
  QJsonObject json;
  json["vouchers"] = list;
  out << QJsonDocument(json).toJson().toStdString();
}

}  // namespace volhost
