#include "generation/CarryForward.h"

#include "data/MessageCodes.h"
#include "data/Names.h"
#include "generation/BalanceCheck.h"
#include "generation/Balances.h"
#include "generation/PeriodRange.h"
#include "generation/Posting.h"
#include "host/Connection.h"
#include "host/Errors.h"
#include "host/Transaction.h"

namespace volda28 {

CarryForwardOutcome CarryForward(const CarryForwardRequest& request, host::TurDECoder& decoder,
                                 const std::string& workTableError) {
  CarryForwardOutcome outcome;
  outcome.transferMonth = request.transferMonth;
  if (!ReadsByPosition(request.transferMonth))
    throw host::HostError("The transfer month '" + request.transferMonth +
                          "' is not a year, one separator character (CAA003) and a month; no "
                          "voucher was made");
  const PeriodRange range = PeriodRangeOf(request.transferMonth);
  if ((range.first.empty() || range.last.empty()) && request.way == Way::kAttended) {
    outcome.kind = CarryForwardOutcome::Kind::kMonthNotSet;
    return outcome;
  }

  // Either the whole voucher is written or nothing: the transaction also keeps two
  // workstations from numbering at the same time.
  host::Transaction transaction(decoder.Connection().gateway());
  RefuseNullBalances(decoder, range);
  host::TurADOQueryView* balances = decoder.DoMyQuery(BalanceQuery(range));
  outcome.balanceRows = balances->RecordCount();
  if (outcome.balanceRows == 0) {
    outcome.kind = CarryForwardOutcome::Kind::kNothingToCarry;
    return outcome;
  }
  if (outcome.balanceRows > data::kMaxBalanceRows) {
    if (request.way == Way::kUnattended)
      throw host::RefusedError(
          std::string(data::kMsgTooManyBalanceRows) + ": " + std::to_string(outcome.balanceRows) +
          " balance rows, more than the " + std::to_string(data::kMaxBalanceRows) +
          " one voucher holds; no voucher was made");
    outcome.kind = CarryForwardOutcome::Kind::kTooManyRows;
    return outcome;
  }
  outcome.vouchers.push_back(
      PostVoucher(decoder, request, *balances, 0, outcome.balanceRows, workTableError));
  transaction.Commit();
  outcome.kind = CarryForwardOutcome::Kind::kPosted;
  return outcome;
}

}  // namespace volda28
