#include "runtime/RunOutcome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "host/PlugIn.h"
#include "host/ResultPacket.h"

namespace runtime {

namespace {

using Kind = RunOutcome::Kind;

std::string Keys(const std::vector<host::ReportedVoucher>& vouchers) {
  std::string keys;
  for (const auto& voucher : vouchers) keys += (keys.empty() ? "" : ", ") + voucher.Key();
  return keys;
}

std::string Described(const std::vector<host::ReportedVoucher>& vouchers) {
  std::string text;
  if (vouchers.size() > 1) text = std::to_string(vouchers.size()) + " vouchers: ";
  for (std::size_t i = 0; i < vouchers.size(); ++i) {
    const host::ReportedVoucher& v = vouchers[i];
    text += (i == 0 ? "" : "; ") + v.Key() + " date " + v.date + " debit " +
            v.debitTotal.Round(2).ToString() + " credit " + v.creditTotal.Round(2).ToString() +
            " lines " + std::to_string(v.lineCount);
  }
  return text;
}

// The step after the posting that the session saw fail.
std::string FailedStep(const Session& session) {
  return session.failedStep().empty() ? std::string("close") : session.failedStep();
}

RunOutcome Made(Kind kind, std::string detail, int exitStatus) {
  RunOutcome outcome;
  outcome.kind = kind;
  outcome.detail = std::move(detail);
  outcome.exitStatus = exitStatus;
  return outcome;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kPosted:
      return "posted";
    case Kind::kNothingToCarryForward:
      return "nothing to carry forward";
    case Kind::kRefused:
      return "refused";
    case Kind::kFailed:
    case Kind::kFailedAfterPosting:
      return "failed";
    case Kind::kPreview:
      return "preview";
    case Kind::kAlreadyCarriedForward:
      return "already carried forward";
  }
  return "failed";
}

const char* JsonKind(Kind kind) {
  switch (kind) {
    case Kind::kPosted:
      return "posted";
    case Kind::kNothingToCarryForward:
      return "nothing-to-carry-forward";
    case Kind::kRefused:
      return "refused";
    case Kind::kFailed:
      return "failed";
    case Kind::kFailedAfterPosting:
      return "failed-after-posting";
    case Kind::kPreview:
      return "preview";
    case Kind::kAlreadyCarriedForward:
      return "already-carried-forward";
  }
  return "failed";
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The voucher's lines as the ledger holds them; amounts as exact decimal texts.
QJsonArray Lines(host::Gateway& gateway, const host::ReportedVoucher& voucher) {
  static const char* const kColumns[][2] = {
      {"NDB003", "line"},      {"NDB004", "summary"},    {"NDB005", "account"},
      {"NDB006", "direction"}, {"NDB007", "currency"},   {"NDB008", "rate"},
      {"NDB009", "foreign"},   {"NDB010", "local"},      {"NDB014", "quantity"},
      {"NDB015", "price"},     {"NDB011", "department"}, {"NDB012", "customer"},
      {"NDB013", "supplier"},  {"NDB016", "project"},    {"NDB027", "employee"}};
  std::string select = "select ";
  for (const auto& column : kColumns)
    select += std::string(column[0]) + (&column == &kColumns[14] ? "" : ",");
  select += " from KJSNDB where NDB001 = :NDB001 and NDB002 = :NDB002 order by NDB003";
  QJsonArray lines;
  auto cursor = gateway.query(select, {voucher.type, voucher.number});
  while (cursor->next()) {
    QJsonObject line;
    for (std::size_t k = 0; k < std::size(kColumns); ++k) {
      const host::DbValue& value = cursor->value(k);
      if (k == 3 && std::holds_alternative<std::int64_t>(value))
        line[kColumns[k][1]] = static_cast<int>(std::get<std::int64_t>(value));
      else
        line[kColumns[k][1]] = Q(host::ValueText(value));
    }
    lines.append(line);
  }
  return lines;
}

}  // namespace

RunOutcome DecideOutcome(const Session& session, int moduleResult, bool preview) {
  std::vector<host::ReportedVoucher> posted;
  std::string period;
  bool reported = false;
  for (const host::RunReport& report : session.reports()) {
    reported = true;
    period = report.period;
    posted.insert(posted.end(), report.vouchers.begin(), report.vouchers.end());
  }
  RunOutcome outcome;
  if (session.errorReached()) {
    const std::string& error = session.errors().back();
    if (!posted.empty() && !preview) {
      const bool one = posted.size() == 1;
      outcome = Made(Kind::kFailedAfterPosting,
                     std::string(one ? "voucher " : "vouchers ") + Keys(posted) +
                         (one ? " was" : " were") + " posted; its " + FailedStep(session) +
                         " failed: " + error,
                     3);
    } else {
      outcome = Made(session.lastErrorRefused() ? Kind::kRefused : Kind::kFailed, error, 1);
    }
  } else if (!posted.empty()) {
    outcome = preview ? Made(Kind::kPreview, Described(posted) + " (rolled back)", 0)
                      : Made(Kind::kPosted, Described(posted), 0);
  } else if (reported) {
    outcome = Made(Kind::kNothingToCarryForward, "transfer month " + period, 0);
  } else {
    // The module ended without a carry-forward: say why, as its last message did.
    std::string why =
        session.messages().empty()
            ? std::string("the module closed without a carry-forward")
            : "[" + session.messages().back().code + "] " + session.messages().back().text;
    outcome = Made(Kind::kRefused, why, moduleResult == host::kPlugInClosed ? 0 : 1);
  }
  outcome.period = period;
  outcome.vouchers = posted;
  return outcome;
}

RunOutcome FailedBeforeTheRun(const std::string& error) { return Made(Kind::kFailed, error, 1); }

RunOutcome AlreadyCarriedForward(const std::string& voucherKey, const std::string& period) {
  RunOutcome outcome = Made(Kind::kAlreadyCarriedForward, voucherKey, 4);
  outcome.period = period;
  return outcome;
}

std::string OutcomeLine(const RunOutcome& outcome) {
  return std::string(KindName(outcome.kind)) + ": " + outcome.detail;
}

std::string OutcomeJson(const RunOutcome& outcome, const Session* session, host::Gateway* gateway) {
  QJsonObject json;
  json["outcome"] = JsonKind(outcome.kind);
  json["message"] = Q(OutcomeLine(outcome));
  json["period"] = Q(outcome.period);
  QJsonArray vouchers;
  for (const host::ReportedVoucher& voucher : outcome.vouchers) {
    QJsonObject v;
    v["key"] = Q(voucher.Key());
    v["type"] = Q(voucher.type);
    v["typeName"] = Q(voucher.typeName);
    v["number"] = Q(voucher.number);
    v["date"] = Q(voucher.date);
    v["debitTotal"] = Q(voucher.debitTotal.ToString());
    v["creditTotal"] = Q(voucher.creditTotal.ToString());
    v["lineCount"] = voucher.lineCount;
    if (gateway != nullptr) v["lines"] = Lines(*gateway, voucher);
    vouchers.append(v);
  }
  json["vouchers"] = vouchers;
  QJsonArray messages;
  if (session != nullptr) {
    for (const ShownMessage& message : session->messages()) {
      QJsonObject m;
      m["code"] = Q(message.code);
      m["text"] = Q(message.text);
      messages.append(m);
    }
  }
  json["messages"] = messages;
  json["exitStatus"] = outcome.exitStatus;
  return QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace runtime
