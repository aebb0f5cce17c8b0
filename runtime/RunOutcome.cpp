/*
 * Turns what a session recorded (reports, errors, messages) into one outcome with a kind, a detail
 * text and an exit status, and renders that as a line or as JSON. DecideOutcome looks for an error
 * first, then for vouchers, then for a report without vouchers, and last for no report at all; an
 * error may follow a report, so the order matters. The small makers near the end serve runs that
 * are settled without that decision. OutcomeJson reuses the line as its message and can query the
 * ledger for voucher lines.
 */
#include "runtime/RunOutcome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "data/Names.h"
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

// Only several vouchers get a count in front, as in "2 vouchers: ", and they are parted by
// semicolons. Totals are rounded to two places here, whereas the JSON gives them unrounded.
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

// What is left to do once a step after the commit failed, and the warning that goes with it:
// the vouchers are in the ledger.
std::string ToFinish(const std::string& step, const std::vector<host::ReportedVoucher>& made) {
  // The list must not be empty, since front() is read below; DecideOutcome calls this only when it
  // holds a voucher. One voucher is named by its key, several by their month: date 20240531 gives
  // "--period 202405".
  const bool one = made.size() == 1;
  // The vouchers of one generation share their type and date, so their month.
  const std::string month = made.front().date.substr(0, 6);
  std::string finish;
  // These names must match the ones Session puts in step_. An empty or unknown step ends in the
  // last branch with general advice.
  if (step == "confirmation")
    finish = "to finish: volhost confirm " + (one ? made.front().Key() : "--period " + month);
  else if (step == "printout")
    finish = "to finish: volhost " +
             (one ? "voucher " + made.front().Key() : "vouchers --period " + month) +
             " shows what the printout would have";
  else if (step == "close")
    finish = "nothing is left to finish";
  else
    finish = "see to the step that failed";
  return finish + " (do not make " + (one ? "the voucher" : "the vouchers") + " again)";
}

// Fills only kind, detail and exit status; period, vouchers and balances stay empty until the
// caller sets them.
RunOutcome Made(Kind kind, std::string detail, int exitStatus) {
  RunOutcome outcome;
  outcome.kind = kind;
  outcome.detail = std::move(detail);
  outcome.exitStatus = exitStatus;
  return outcome;
}

// Both failure kinds read "failed" here. JsonKind tells them apart, and so does the exit status, 1
// against 3.
const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kMade:
      return "made (not posted)";
    case Kind::kNothingToCarryForward:
      return "nothing to carry forward";
    case Kind::kRefused:
      return "refused";
    case Kind::kFailed:
    case Kind::kFailedAfterMaking:
      return "failed";
    case Kind::kPreview:
      return "preview";
    case Kind::kAlreadyCarriedForward:
      return "already carried forward";
    case Kind::kCommitUnknown:
      return "unknown";
  }
  // The switch covers every Kind, so only a value outside the enumeration comes this far.
  return "failed";
}

const char* JsonKind(Kind kind) {
  switch (kind) {
    case Kind::kMade:
      return "made";
    case Kind::kNothingToCarryForward:
      return "nothing-to-carry-forward";
    case Kind::kRefused:
      return "refused";
    case Kind::kFailed:
      return "failed";
    case Kind::kFailedAfterMaking:
      return "failed-after-making";
    case Kind::kPreview:
      return "preview";
    case Kind::kAlreadyCarriedForward:
      return "already-carried-forward";
    case Kind::kCommitUnknown:
      return "commit-unknown";
  }
  return "failed";
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The voucher's lines as the ledger holds them; amounts as exact decimal texts.
QJsonArray Lines(host::Gateway& gateway, const host::ReportedVoucher& voucher) {
  // The order of the pairs fixes the select list and the cursor index alike. Two places depend on
  // it by number: index 3 is the direction and index 14 the last pair, so adding or moving a pair
  // means changing those too.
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
  // The values stand in the order of the placeholders: the type for :NDB001, the number for
  // :NDB002.
  auto cursor = gateway.query(select, {voucher.type, voucher.number});
  while (cursor->next()) {
    QJsonObject line;
    for (std::size_t k = 0; k < std::size(kColumns); ++k) {
      const host::DbValue& value = cursor->value(k);
      // The direction becomes a JSON number when the ledger gives an integer. Everything else goes
      // out as text, the line number included.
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
  std::vector<host::ReportedVoucher> made;
  std::vector<std::string> left;
  std::string period;
  bool reported = false;
  // A run may report more than once: vouchers and balances add up over the reports, while the
  // period is that of the last one.
  for (const host::RunReport& report : session.reports()) {
    reported = true;
    period = report.period;
    made.insert(made.end(), report.vouchers.begin(), report.vouchers.end());
    left.insert(left.end(), report.leftBelowACent.begin(), report.leftBelowACent.end());
  }
  RunOutcome outcome;
  if (session.errorReached()) {
    // Only the last error is told; the session's failed step and its refused and unknown-commit
    // marks belong to that same error.
    const std::string& error = session.errors().back();
    // A preview's vouchers do not count as made, so an error in a preview goes on to the branches
    // below.
    if (!made.empty() && !preview) {
      const bool one = made.size() == 1;
      // Reads like "voucher K was made (not posted); its confirmation failed: ...". The step is
      // empty when the error came before any later stage was noted, and then "a later step" stands
      // in for it.
      const std::string& step = session.failedStep();
      outcome = Made(Kind::kFailedAfterMaking,
                     std::string(one ? "voucher " : "vouchers ") + Keys(made) +
                         (one ? " was" : " were") + " made (not posted); " +
                         (step.empty() ? std::string("a later step") : "its " + step) +
                         " failed: " + error + "; " + ToFinish(step, made),
                     3);
    } else if (session.lastErrorCommitUnknown()) {
      // Nothing was reported yet: the report comes after the commit. A month's carry-forward
      // is found by its summary, and a run "once" makes it only if it is not there.
      const std::string date = session.receivedValue(data::kReceiveDate);
      // The advice narrows to a month when the received date has at least six characters: 20240531
      // gives "--period 202405". With a shorter or missing date it lists the unposted vouchers.
      outcome = Made(Kind::kCommitUnknown,
                     "the vouchers may have been made or not: " + error +
                         "; see whether they are in the ledger before making them again: "
                         "volhost vouchers " +
                         (date.size() >= 6 ? "--period " + date.substr(0, 6) : "--unposted") +
                         " (run --once makes the month's carry-forward only if it is not there)",
                     5);
    } else {
      // A refusal and a failure share exit status 1; only the kind tells them apart.
      outcome = Made(session.lastErrorRefused() ? Kind::kRefused : Kind::kFailed, error, 1);
    }
  } else if (!made.empty()) {
    outcome = preview ? Made(Kind::kPreview, Described(made) + " (rolled back)", 0)
                      : Made(Kind::kMade, Described(made), 0);
  } else if (reported) {
    // A calling module that gives no voucher date gives no month either.
    const bool noDate = !session.receivedValue(data::kReceiveParent).empty() &&
                        session.receivedValue(data::kReceiveDate).empty();
    // A report did arrive but held no voucher, which is a normal end with status 0.
    outcome = Made(Kind::kNothingToCarryForward,
                   noDate ? std::string("no voucher date was received (") + data::kReceiveDate +
                                "), so there is no month to carry forward"
                          : "transfer month " + period,
                   0);
  } else {
    // The module ended without a carry-forward: say why, as its last message did.
    std::string why =
        session.messages().empty()
            ? std::string("the module closed without a carry-forward")
            : "[" + session.messages().back().code + "] " + session.messages().back().text;
    // The kind is kRefused either way, but a module that returned kPlugInClosed still exits with
    // 0, and any other result with 1.
    outcome = Made(Kind::kRefused, why, moduleResult == host::kPlugInClosed ? 0 : 1);
  }
  // What was not carried is said wherever the run did its work: someone has to clear it.
  if (!left.empty() && outcome.exitStatus == 0 && reported) {
    // With a nonzero status the detail does not name these balances, yet they are still handed
    // over in leftBelowACent below.
    std::string named;
    for (const std::string& balance : left) named += (named.empty() ? "" : ", ") + balance;
    outcome.detail += "; left below a cent, to clear by hand: " + named;
  }
  // Set for every branch, so a failed outcome also carries what had been reported. Without a
  // report the period stays empty.
  outcome.period = period;
  outcome.vouchers = made;
  outcome.leftBelowACent = left;
  return outcome;
}

RunOutcome FailedBeforeTheRun(const std::string& error) { return Made(Kind::kFailed, error, 1); }

RunOutcome RefusedBeforeTheRun(const std::string& why, const std::string& period) {
  RunOutcome outcome = Made(Kind::kRefused, why, 1);
  outcome.period = period;
  return outcome;
}

// The detail is the bare key, so that the line reads "already carried forward: " and then the key.
RunOutcome AlreadyCarriedForward(const std::string& voucherKey, const std::string& period) {
  RunOutcome outcome = Made(Kind::kAlreadyCarriedForward, voucherKey, 4);
  outcome.period = period;
  return outcome;
}

std::string OutcomeLine(const RunOutcome& outcome) {
  return std::string(KindName(outcome.kind)) + ": " + outcome.detail;
}

// Both pointers may be null. Without a session "messages" is an empty array; without a gateway the
// vouchers have no "lines" at all.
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
    // One query for each voucher, run now: it shows what the ledger holds at this moment, not what
    // was reported.
    if (gateway != nullptr) v["lines"] = Lines(*gateway, voucher);
    vouchers.append(v);
  }
  json["vouchers"] = vouchers;
  QJsonArray left;
  for (const std::string& balance : outcome.leftBelowACent) left.append(Q(balance));
  json["leftBelowACent"] = left;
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
