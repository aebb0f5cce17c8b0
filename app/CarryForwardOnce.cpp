#include "CarryForwardOnce.h"

#include <vector>

#include "data/MessageCodes.h"
#include "data/Names.h"
#include "data/Statements.h"
#include "host/Helpers.h"
#include "host/ResultPacket.h"
#include "ledger/Corrections.h"
#include "ledger/Periods.h"
#include "ledger/Rows.h"
#include "ledger/VoucherList.h"

namespace volhost {

namespace {

constexpr const char* kSelectCarryForwards =
    "select NDA001, NDA002 from KJSNDA where NDA001 = :NDA001 and NDA003 like :MONTH and "
    "exists (select NDB003 from KJSNDB where NDB001 = NDA001 and NDB002 = NDA002 and "
    "NDB004 = :NDB004) order by NDA002";

// The posted vouchers of a type with a line of the summary given: those whose lines name the
// voucher they reverse.
constexpr const char* kSelectPostedWithSummary =
    "select NDA001, NDA002 from KJSNDA where NDA001 = :NDA001 and NDA011 = 'T' and "
    "exists (select NDB003 from KJSNDB where NDB001 = NDA001 and NDB002 = NDA002 and "
    "NDB004 = :NDB004) order by NDA002";

std::vector<ledger::VoucherKey> Keys(ledger::Rows rows) {
  std::vector<ledger::VoucherKey> keys;
  while (rows.Next()) keys.push_back({rows.Text("NDA001"), rows.Text("NDA002")});
  return keys;
}

// Whether a posted reversal that is itself in force takes `voucher` out of the balances. A
// reversal is newer than what it reverses, so the chain ends.
bool Reversed(host::Gateway& gateway, const ledger::VoucherKey& voucher,
              const std::string& summary) {
  const std::string mark = ledger::ReversingSummary(voucher, summary);
  for (const auto& reversal :
       Keys(ledger::Rows(gateway.query(kSelectPostedWithSummary, {voucher.type, mark}))))
    if (!Reversed(gateway, reversal, mark)) return true;
  return false;
}

// Unposted vouchers named in a refusal; the others are counted.
constexpr std::size_t kNamedAtMost = 10;

std::string Named(const std::vector<ledger::VoucherSummary>& vouchers) {
  std::string text;
  for (std::size_t i = 0; i < vouchers.size() && i < kNamedAtMost; ++i)
    text += (i == 0 ? "" : ", ") + vouchers[i].key.ToString();
  if (vouchers.size() > kNamedAtMost)
    text += " and " + std::to_string(vouchers.size() - kNamedAtMost) + " more";
  return text;
}

// The open period as this run sees it (CFA002, CFA003 and CFA005 of node 7), or the refusal
// that says what to set.
std::optional<ledger::Period> OpenPeriod(runtime::Session& session, std::string& refusal) {
  const std::string year = session.GetInfo(data::kNodeLedger, data::kOpenYear);
  const std::string period = session.GetInfo(data::kNodeLedger, data::kOpenPeriod);
  const bool calendar = host::IsFlagSet(session.GetInfo(data::kNodeLedger, data::kCalendarPeriods));
  std::optional<ledger::Period> open;
  if (ledger::IsDigits(year, 4) && ledger::IsDigits(period, 2))
    open = ledger::PeriodOf(session.gateway(), calendar, year, period);
  if (!open)
    refusal = "the open period 7:CFA002 '" + year + "' 7:CFA003 '" + period +
              "' is no period of the ledger; set it, e.g. volhost params 7:CFA002=2004 "
              "7:CFA003=12";
  return open;
}

}  // namespace

std::string ExistingCarryForward(host::Gateway& gateway, const std::string& month) {
  auto types = gateway.query(data::kSelectDefaultVoucherType);
  if (!types->next()) return {};
  const std::string type = host::ValueText(types->value(0));
  types.reset();
  for (const auto& voucher : Keys(ledger::Rows(
           gateway.query(kSelectCarryForwards, {type, month + "%", std::string(data::kSummary)}))))
    if (!Reversed(gateway, voucher, data::kSummary)) return voucher.ToString();
  return {};
}

std::optional<runtime::RunOutcome> RefuseOnce(runtime::Session& session) {
  host::Gateway& gateway = session.gateway();
  const std::string date = session.receivedValue(data::kReceiveDate);
  const std::string month = date.substr(0, 6);
  const auto refused = [&month](const std::string& why) {
    return runtime::RefusedBeforeTheRun(why, month);
  };
  if (!host::IsCalendarDate(date))
    return refused(std::string("the voucher date received (") + data::kReceiveDate + ") '" + date +
                   "' is not a calendar date YYYYMMDD");
  const std::string existing = ExistingCarryForward(gateway, month);
  if (!existing.empty()) return runtime::AlreadyCarriedForward(existing, month);

  std::string why;
  const auto open = OpenPeriod(session, why);
  if (!open) return refused(why);
  const bool calendar = host::IsFlagSet(session.GetInfo(data::kNodeLedger, data::kCalendarPeriods));
  const auto period = ledger::PeriodOfDate(gateway, calendar, date);
  if (!period || period->Key() < open->Key())
    return refused(std::string(data::kArgDateBeforeClosed) + " The voucher date " + date +
                   (period ? " lies in period " + period->Key() + ", before"
                           : " lies in no period of the ledger, outside") +
                   " the open period " + open->Key() + "; give a date in " + open->Key());
  if (period->Key() > open->Key())
    return refused("The voucher date " + date + " lies in period " + period->Key() +
                   ", after the open period " + open->Key() + ": carry forward and close " +
                   open->Key() + " first (volhost close --period " + open->Key() + ")");

  ledger::VoucherFilter inOpenPeriod;
  inOpenPeriod.period = *open;
  inOpenPeriod.unpostedOnly = true;
  const auto unposted = ledger::ListVouchers(gateway, inOpenPeriod);
  if (!unposted.empty())
    return refused(std::string(data::kTextUnpostedInPeriod) + " Period " + open->Key() + " holds " +
                   std::to_string(unposted.size()) + " unposted voucher" +
                   (unposted.size() == 1 ? "" : "s") + ": " + Named(unposted) +
                   "; post them first (volhost post --period " + open->Key() +
                   "), or delete those made by mistake");
  return std::nullopt;
}

}  // namespace volhost
