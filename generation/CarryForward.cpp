#include "generation/CarryForward.h"

#include <algorithm>

#include "data/Names.h"
#include "data/Statements.h"
#include "generation/BalanceCheck.h"
#include "generation/Balances.h"
#include "generation/PeriodRange.h"
#include "generation/Posting.h"
#include "host/Connection.h"
#include "host/Errors.h"
#include "host/Transaction.h"

namespace volda28 {

CarryForwardOutcome CarryForward(const CarryForwardRequest& request, host::TurDECoder& decoder,
                                 const std::string& workTableError,
                                 CarryForwardProgress* progress) {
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

  // All the vouchers are written or none: the transaction also keeps two workstations from
  // numbering at the same time, so that one generation's numbers follow one another.
  if (progress) progress->Entered(CarryForwardProgress::Stage::kReadingBalances);
  host::Transaction transaction(decoder.Connection().gateway());
  RefuseNullBalances(decoder, range);
  host::TurADOQueryView* balances = decoder.DoMyQuery(BalanceQuery(range));
  outcome.balanceRows = balances->RecordCount();
  if (outcome.balanceRows == 0) {
    outcome.kind = CarryForwardOutcome::Kind::kNothingToCarry;
    return outcome;
  }
  if (progress) progress->Entered(CarryForwardProgress::Stage::kWritingLines);
  // A voucher numbers its working lines in three digits, two per balance row: more balance
  // rows than one voucher holds go into as many vouchers as they need, in the query's order.
  for (int first = 0; first < outcome.balanceRows; first += data::kMaxBalanceRows) {
    if (first > 0) decoder.ExecuteSQL(data::kEmptyWorkTable);
    const int end = std::min(first + data::kMaxBalanceRows, outcome.balanceRows);
    outcome.vouchers.push_back(
        PostVoucher(decoder, request, *balances, first, end, workTableError, progress));
  }
  transaction.Commit();
  outcome.kind = CarryForwardOutcome::Kind::kPosted;
  return outcome;
}

}  // namespace volda28
