/*
 * Turns a computed trial balance into one JSON document, built whole in memory and written to the
 * stream in a single step. Account lines and totals pass through the same column helper, so both
 * carry the same five debit and credit pairs.
 */
#include "TrialBalanceOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>

namespace volhost {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QJsonObject Pair(const ledger::DebitCredit& amounts) {
  QJsonObject pair;
  pair["debit"] = Q(amounts.debit.ToString());
  pair["credit"] = Q(amounts.credit.ToString());
  return pair;
}

// The "period" set here is a pair of amounts inside a line or the totals; the top-level "period"
// is the period's key as text.
void PutColumns(QJsonObject& object, const ledger::TrialColumns& columns) {
  object["yearOpening"] = Pair(columns.yearOpening);
  object["opening"] = Pair(columns.opening);
  object["period"] = Pair(columns.period);
  object["yearToDate"] = Pair(columns.yearToDate);
  object["closing"] = Pair(columns.closing);
}

}  // namespace

void PrintTrialBalanceJson(const ledger::TrialBalance& balance, std::ostream& out) {
  QJsonArray accounts;
  for (const auto& account : balance.accounts) {
    QJsonObject line;
    line["code"] = Q(account.code);
    line["name"] = Q(account.name);
    line["direction"] = account.direction;
    PutColumns(line, ledger::ColumnsOf(account));
    accounts.append(line);
  }
  QJsonObject totals;
  PutColumns(totals, balance.totals);
  QJsonObject json;
  json["period"] = Q(balance.period.Key());
  json["accountPrefix"] = Q(balance.accountPrefix);
  json["accounts"] = accounts;
  json["totals"] = totals;
  // With a prefix the key is left out, not set to false: part of the accounts need not balance.
  if (balance.accountPrefix.empty()) json["balanced"] = balance.totals.Balanced();
  out << QJsonDocument(json).toJson().toStdString();
}

}  // namespace volhost
