#include "generation/CarryForward.h"

#include <algorithm>
#include <optional>

#include "data/Names.h"
#include "data/Statements.h"
#include "generation/BalanceCheck.h"
#include "generation/BalanceFeed.h"
#include "generation/Balances.h"
#include "generation/PeriodRange.h"
#include "generation/Posting.h"
#include "generation/ProfitAccountCheck.h"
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
  outcome.missingProfitAccounts = FindMissingProfitAccounts(decoder, range);
  if (!outcome.missingProfitAccounts.empty()) {
    if (request.way == Way::kUnattended)
      throw host::RefusedError(
          "P&L accounts name profit accounts (NBA031) that the chart of accounts does not "
          "hold: " +
          MissingProfitAccountsText(outcome.missingProfitAccounts) +
          ". Their lines would have no account: set their profit accounts; no voucher was made");
    outcome.kind = CarryForwardOutcome::Kind::kProfitAccountMissing;
    return outcome;
  }
  BalanceFeed balances(decoder, range, request.way == Way::kUnattended);
  if (!balances.Has(0, data::kMaxBalanceRows)) {
    outcome.kind = CarryForwardOutcome::Kind::kNothingToCarry;
    return outcome;
  }
  if (progress) progress->Entered(CarryForwardProgress::Stage::kWritingLines);
  // A voucher numbers its working lines in three digits, two per balance row: more balance
  // rows than one voucher holds go into as many vouchers as they need, in the query's order.
  for (int first = 0; balances.Has(first, first + data::kMaxBalanceRows);
       first += data::kMaxBalanceRows) {
    if (!outcome.vouchers.empty()) decoder.ExecuteSQL(data::kEmptyWorkTable);
    std::optional<PostedVoucher> voucher = PostVoucher(
        decoder, request, balances, first, workTableError, outcome.leftBelowACent, progress);
    if (voucher) outcome.vouchers.push_back(std::move(*voucher));
  }
  outcome.balanceRows = balances.Rows().RecordCount();
  // Balances below a cent alone make no voucher: there is nothing to post, and nothing to
  // commit either.
  if (outcome.vouchers.empty()) return outcome;
  transaction.Commit();
  outcome.kind = CarryForwardOutcome::Kind::kPosted;
  return outcome;
}

}  // namespace volda28
