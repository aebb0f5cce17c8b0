/*
 * Copies each voucher summary into a JSON object, in the order of the given list, and writes the
 * finished document to the stream at once. It does no filtering or sorting of its own.
 */
#include "VoucherListOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>

namespace volhost {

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
  // Set for an empty list too, so a reader finds an empty array and need not test whether the key
  // is there.
  json["vouchers"] = list;
  out << QJsonDocument(json).toJson().toStdString();
}

}  // namespace volhost
