/*
 * Posts vouchers to the balance rows, or takes them out again, and marks their headers to match.
 * Each entry point opens a transaction, lets the voucher checks collect changes in a
 * BalancePosting, and passes both to PostChecked, which decides, writes the balances and then
 * marks the headers. Refusals are raised before the first write, and the commit comes last, so an
 * error on the way leaves the transaction uncommitted.
 */
#include "ledger/Posting.h"

#include "host/Errors.h"
#include "host/Transaction.h"
#include "ledger/Corrections.h"
#include "ledger/HeaderColumns.h"
#include "ledger/Parameters.h"
#include "ledger/Periods.h"
#include "ledger/PostingBalances.h"
#include "ledger/PostingCheck.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"

namespace ledger {

namespace {

// NDA011 of a posted voucher, and of one unposted again.
constexpr const char* kPosted = "T";
constexpr const char* kUnposted = "F";

// One refusal as it stands; several as a list under what they hold back.
std::string Refusal(const std::vector<std::string>& reasons, const std::string& scope,
                    BalanceWay way) {
  if (reasons.size() == 1) return reasons.front();
  std::string text =
      std::string(way == BalanceWay::kUnpost ? "Nothing is unposted (" : "Nothing is posted (") +
      scope + "):";
  for (const std::string& reason : reasons) text += "\n  " + reason;
  return text;
}

// Posts (or unposts, as `balances` goes) what passed its checks, or refuses all of it, inside
// the caller's transaction.
PostingResult PostChecked(host::Gateway& gateway, const VoucherChecks& checks,
                          BalancePosting& balances, const std::string& scope,
                          const PostingContext& context, PostingProgress* progress,
                          BalanceWay way = BalanceWay::kPost) {
  // Refusals from the voucher checks and from the balance rows are gathered together, so one error
  // names them all.
  std::vector<std::string> reasons = checks.refusals;
  for (std::string& reason : balances.Decide(gateway, progress))
    reasons.push_back(std::move(reason));
  // Decide has to run before Write, as it sets the order and picks the rows that Write uses;
  // throwing between the two keeps a refused run from changing anything.
  if (!reasons.empty()) throw host::RefusedError(Refusal(reasons, scope, way));

  PostingResult result;
  const BalanceWrites writes = balances.Write(gateway, progress);
  result.rowsUpdated = writes.rowsUpdated;
  result.rowsCreated = writes.rowsCreated;
  // The columns are looked up once for the whole run, and not at all when no voucher passed.
  const bool posterColumns =
      !checks.passed.empty() && HasHeaderColumns(gateway, {"NDA901", "NDA902"});
  for (const CheckedVoucher& voucher : checks.passed) {
    // Without the poster columns, the same statement marks both ways, since the new NDA011 value
    // is bound to it. Unposting binds neither poster nor date.
    if (way == BalanceWay::kUnpost)
      gateway.execute(posterColumns ? sql::kMarkUnpostedBy : sql::kMarkPosted,
                      {std::string(kUnposted), voucher.key.type, voucher.key.number});
    else if (posterColumns)
      gateway.execute(sql::kMarkPostedBy, {std::string(kPosted), context.poster, context.date,
                                           voucher.key.type, voucher.key.number});
    else
      gateway.execute(sql::kMarkPosted,
                      {std::string(kPosted), voucher.key.type, voucher.key.number});
    result.posted.push_back({voucher.key, voucher.periodKey, voucher.lines, voucher.total});
  }
  return result;
}

}  // namespace

PostingResult PostVoucher(host::Gateway& gateway, const VoucherKey& key,
                          const PostingContext& context, PostingProgress* progress) {
  host::Transaction transaction(gateway);
  BalancePosting balances;
  const VoucherChecks checks = CheckVoucher(gateway, key, balances, progress);
  // Returns without a commit, as nothing has been written by then.
  if (!checks.postedAlready.empty()) {
    PostingResult result;
    result.alreadyPosted = true;
    result.postedBefore = 1;
    return result;
  }
  PostingResult result =
      PostChecked(gateway, checks, balances, "voucher " + key.ToString(), context, progress);
  transaction.Commit();
  return result;
}

PostingResult UnpostVoucher(host::Gateway& gateway, const VoucherKey& key,
                            PostingProgress* progress) {
  host::Transaction transaction(gateway);
  // In this mode changes are collected with their sign turned: a debit of 100.00 becomes -100.00,
  // which takes a row at 250.00 back to 150.00. The same way must be given to PostChecked below,
  // or the headers would be marked as posted.
  BalancePosting balances(BalanceWay::kUnpost);
  VoucherChecks checks = CheckPostedVoucher(gateway, key, balances, progress);
  if (!checks.notPosted.empty()) {
    PostingResult result;
    result.notPosted = true;
    return result;
  }
  // Unposted under its reversal, the voucher would leave the reversal taking out what is no
  // longer in.
  if (const auto reversal = FindReversal(gateway, key))
    checks.refusals.push_back(
        "Voucher " + key.ToString() + " is reversed by " + reversal->key.ToString() +
        (reversal->posted ? ", which is posted: unpost and delete the reversal first"
                          : ": delete the reversal first"));
  // The context may be empty because PostChecked does not read it when unposting.
  PostingResult result = PostChecked(gateway, checks, balances, "voucher " + key.ToString(), {},
                                     progress, BalanceWay::kUnpost);
  transaction.Commit();
  return result;
}

PostingResult PostPeriod(host::Gateway& gateway, const std::string& periodKey,
                         const PostingContext& context, PostingProgress* progress) {
  host::Transaction transaction(gateway);
  // An unknown period or malformed key raises an error here, before any voucher is read.
  const Period period = ExistingPeriodOfKey(gateway, CalendarPeriods(gateway), periodKey);
  BalancePosting balances;
  // The vouchers of the period post into its balance rows: those are read while the vouchers
  // are checked.
  balances.ReadPeriodAhead(gateway, period.year, period.period);
  const VoucherChecks checks =
      CheckUnpostedVouchers(gateway, period.first, period.last, balances, progress);
  // Refused vouchers count too, as the number goes into the heading of a refusal: 3 passed and 2
  // refused give "5 vouchers dated in 200403".
  const std::size_t count = checks.passed.size() + checks.refusals.size();
  PostingResult result = PostChecked(
      gateway, checks, balances,
      std::to_string(count) + (count == 1 ? " voucher" : " vouchers") + " dated in " + periodKey,
      context, progress);
  // Any refusal has thrown by now, so an empty result means there was nothing left to post. The
  // count lets the caller tell a period already posted from one without vouchers, and stays 0 when
  // something was posted just now.
  if (result.posted.empty()) {
    Rows posted(gateway.query(sql::kCountPostedInRange, {period.first, period.last}));
    result.postedBefore = posted.Next() ? static_cast<int>(posted.Integer("POSTED")) : 0;
  }
  transaction.Commit();
  return result;
}

}  // namespace ledger
