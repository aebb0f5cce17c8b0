/*
 * Decides whether a carry-forward may start, by a chain of checks that ends at the first one that
 * fails. The received date gives the period; that period is searched for a carry-forward voucher
 * in force and then compared with the open period, and last the open period is searched for
 * unposted vouchers. Nothing is written here, so the answer holds only as long as the caller keeps
 * the write lock.
 */
#include "CarryForwardOnce.h"

#include <vector>

#include "data/MessageCodes.h"
#include "data/Names.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "ledger/Confirming.h"
#include "ledger/Corrections.h"
#include "ledger/OpenPeriod.h"
#include "ledger/VoucherList.h"

namespace volhost {

namespace {

// Whether `voucher` is in the balances: no posted reversal takes it out again, or that
// reversal is itself taken out. A reversal is newer than what it reverses, so the chain ends.
bool InForce(host::Gateway& gateway, const ledger::VoucherKey& voucher) {
  // With A reversed by B and B by C, both posted and C not reversed, C is in force, so B is not
  // and A is again. If B is not posted, A stays in force.
  const auto reversal = ledger::FindReversal(gateway, voucher);
  return !reversal || !reversal->posted || !InForce(gateway, reversal->key);
}

// Unposted vouchers named in a refusal; the others are counted.
constexpr std::size_t kNamedAtMost = 10;

std::string Named(const std::vector<ledger::VoucherSummary>& vouchers) {
  std::string text;
  for (std::size_t i = 0; i < vouchers.size() && i < kNamedAtMost; ++i)
    text += (i == 0 ? "" : ", ") + vouchers[i].key.ToString();
  // With 12 vouchers the first ten are named and the text ends in "and 2 more"; with exactly ten
  // nothing is added.
  if (vouchers.size() > kNamedAtMost)
    text += " and " + std::to_string(vouchers.size() - kNamedAtMost) + " more";
  return text;
}

// "TYPE-NUMBER" of the first carry-forward voucher of `period` that is in force, else empty.
std::string ExistingCarryForward(host::Gateway& gateway, const ledger::Period& period) {
  for (const auto& voucher : ledger::CarryForwardVouchers(gateway, period))
    if (InForce(gateway, voucher)) return voucher.ToString();
  return {};
}

}  // namespace

std::optional<runtime::RunOutcome> RefuseOnce(runtime::Session& session) {
  host::Gateway& gateway = session.gateway();
  const std::string date = session.receivedValue(data::kReceiveDate);
  // substr takes what there is when the date is too short, so a bad date still gives a month text
  // for its refusal.
  const std::string month = date.substr(0, 6);
  const auto refused = [&month](const std::string& why) {
    return runtime::RefusedBeforeTheRun(why, month);
  };
  if (!ledger::IsCalendarDate(date))
    return refused(std::string("the voucher date received (") + data::kReceiveDate + ") '" + date +
                   "' is not a calendar date YYYYMMDD");
  const ledger::ParameterLookup parameter = [&session](int node, const std::string& key) {
    return session.GetInfo(node, key);
  };
  const bool calendar = host::IsFlagSet(parameter(data::kNodeLedger, data::kCalendarPeriods));
  const auto period = ledger::PeriodOfDate(gateway, calendar, date);
  if (period) {
    // Looked for before the open period is compared: a month carried forward and since closed is
    // then reported as done already, not refused as closed.
    const std::string existing = ExistingCarryForward(gateway, *period);
    if (!existing.empty()) return runtime::AlreadyCarriedForward(existing, period->Key());
  }

  ledger::Period open;
  try {
    // Only a RefusedError becomes an outcome here; another exception goes on to the caller.
    open = ledger::ReadOpenPeriod(gateway, parameter);
  } catch (const host::RefusedError& error) {
    return refused(error.what());
  }
  if (!period || ledger::IsClosed(*period, open))
    return refused(std::string(data::kArgDateBeforeClosed) + " The voucher date " + date +
                   (period ? " lies in period " + period->Key() + ", before"
                           : " lies in no period of the ledger, outside") +
                   " the open period " + open.Key() + "; give a date in " + open.Key());
  // Closed periods are ruled out above, so a different key means a later period. With calendar
  // months and 200412 open, 20050115 ends here and 20041130 ended above.
  if (period->Key() != open.Key())
    return refused("The voucher date " + date + " lies in period " + period->Key() +
                   ", after the open period " + open.Key() + ": carry forward and close " +
                   open.Key() + " first (volhost close --period " + open.Key() + ")");

  // By now the voucher's period is the open one, so this filter covers the very month to be
  // carried forward.
  ledger::VoucherFilter inOpenPeriod;
  inOpenPeriod.period = open;
  inOpenPeriod.unpostedOnly = true;
  const auto unposted = ledger::ListVouchers(gateway, inOpenPeriod);
  if (!unposted.empty())
    return refused(std::string(data::kTextUnpostedInPeriod) + " Period " + open.Key() + " holds " +
                   std::to_string(unposted.size()) + " unposted voucher" +
                   (unposted.size() == 1 ? "" : "s") + ": " + Named(unposted) +
                   "; post them first (volhost post --period " + open.Key() +
                   "), or delete those made by mistake");
  return std::nullopt;
}

}  // namespace volhost
