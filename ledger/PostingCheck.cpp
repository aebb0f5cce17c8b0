/*
 * Reads vouchers with their lines in one pass, checks each voucher as soon as its last line is in,
 * and passes what the good ones add on to a BalancePosting. The entry points at the end differ in
 * the condition, the posted state asked for and the connection used; CheckVouchers does the work
 * for them. It gathers consecutive rows into one ReadVoucher and hands it to Check, which looks up
 * periods and accounts through a cache kept for that run. A refusal of one voucher is caught and
 * becomes a sentence in the result, so the rest are still checked.
 */
#include "ledger/PostingCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "host/Errors.h"
#include "host/ReadAhead.h"
#include "ledger/OpenPeriod.h"
#include "ledger/Periods.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"
#include "ledger/Voucher.h"

namespace ledger {

namespace {

// A voucher as read for posting: its header and its lines in line order.
struct ReadVoucher {
  VoucherKey key;
  std::string date;
  // Kept optional so that a NULL total stays distinct from zero: it equals no sum of lines, not
  // even 0, and so the voucher is refused.
  std::optional<host::Decimal> debitTotal, creditTotal;  // NDA007, NDA008
  bool posted = false;
  std::vector<VoucherLine> lines;
};

// What the checks look up in the ledger, each once.
class Lookups {
 public:
  explicit Lookups(host::Gateway& gateway) : gateway_(gateway) {}

  // The period of a voucher's date; raises RefusedError, naming the voucher, for a date that
  // is no calendar date, lies in no period or in a closed one.
  const Period& PeriodOf(const std::string& date, const VoucherKey& voucher) {
    // RequireWritableDate raises before anything is stored, so a refused date is looked up again
    // for the next voucher that has it, and each refusal names its own voucher. The reference
    // returned stays valid while further dates are added, because a std::map does not move its
    // elements.
    auto found = periods_.find(date);
    if (found == periods_.end())
      found =
          periods_
              .emplace(date, RequireWritableDate(gateway_, date, "Voucher " + voucher.ToString()))
              .first;
    return found->second;
  }

  bool IsAccount(const std::string& account) {
    // Both answers are kept, so an account missing from the chart is queried once however many
    // lines name it.
    auto found = accounts_.find(account);
    if (found == accounts_.end())
      found =
          accounts_.emplace(account, Rows(gateway_.query(sql::kSelectAccount, {account})).Next())
              .first;
    return found->second;
  }

 private:
  host::Gateway& gateway_;
  std::map<std::string, Period> periods_;  // only dates that may be written
  std::map<std::string, bool> accounts_;
};

std::string TotalText(const std::optional<host::Decimal>& total) {
  return total ? total->ToString() : std::string("NULL");
}

using Changes = std::vector<std::pair<BalanceKey, BalanceChange>>;

// The voucher checked, with what its lines add; raises RefusedError with the reason it cannot
// be posted.
CheckedVoucher Check(const ReadVoucher& voucher, Lookups& lookups, Changes& changes) {
  auto name = [&] { return "Voucher " + voucher.key.ToString(); };
  const Period& period = lookups.PeriodOf(voucher.date, voucher.key);
  if (voucher.lines.empty()) throw host::RefusedError(name() + " has no lines: nothing to post");

  // The vector is reused from voucher to voucher and filled while the lines are still being
  // checked. After a refusal it may hold part of a voucher, so callers may use it only when Check
  // has returned.
  changes.clear();
  host::Decimal debits, credits;
  for (const VoucherLine& line : voucher.lines) {
    // Made only for a refusal: most lines pass.
    auto where = [&] { return name() + " line " + line.line; };
    if (line.direction != 1 && line.direction != -1)
      throw host::RefusedError(where() + " has the direction " + std::to_string(line.direction) +
                               " (1 debit, -1 credit)");
    if (line.account.empty()) throw host::RefusedError(where() + " has no account");
    if (!lookups.IsAccount(line.account))
      throw host::RefusedError(where() + ": account " + line.account +
                               " is not in the chart of accounts (KJSNBA)");
    // Only NULL is refused here; a zero amount or quantity passes. Past this point the three
    // optionals can be dereferenced. Where several are NULL the sentence names one, trying NDB010
    // first, then NDB009, then NDB014.
    if (!line.local || !line.foreign || !line.quantity)
      throw host::RefusedError(where() + " has no value (NULL) in " +
                               std::string(!line.local     ? "NDB010, its local amount"
                                           : !line.foreign ? "NDB009, its amount in its currency"
                                                           : "NDB014, its quantity"));
    // One change for each line, even where two lines share a key; nothing is summed by key here.
    auto& [key, change] = changes.emplace_back();
    key = {line.account,    period.year,   period.period, line.currency, line.employee,
           line.department, line.customer, line.supplier, line.project};
    // The direction picks the side and the amount keeps its sign: a debit line of -50 adds -50 to
    // the debits, not 50 to the credits.
    if (line.direction == 1) {
      change.debit = *line.local;
      change.foreignDebit = *line.foreign;
      change.quantityDebit = *line.quantity;
      debits += *line.local;
    } else {
      change.credit = *line.local;
      change.foreignCredit = *line.foreign;
      change.quantityCredit = *line.quantity;
      credits += *line.local;
    }
  }
  // Only local amounts must balance, since lines may be in different currencies. A debit of 100.00
  // against credits of 60.00 and 40.00 passes; with 39.99 as the second credit the voucher is
  // refused.
  if (debits != credits)
    throw host::RefusedError(name() + " does not balance: debits " + debits.ToString() +
                             ", credits " + credits.ToString());
  if (voucher.debitTotal != debits || voucher.creditTotal != credits)
    throw host::RefusedError(name() + " has the header totals " + TotalText(voucher.debitTotal) +
                             " (NDA007) and " + TotalText(voucher.creditTotal) +
                             " (NDA008), its lines " + debits.ToString() + " and " +
                             credits.ToString() + ": they must agree");
  return {voucher.key, voucher.date, period.Key(), static_cast<int>(voucher.lines.size()), debits};
}

// How the lines are read: on the connection, or (for many) on a second one while they are
// checked, where the gateway offers one (host/ReadAhead.h).
enum class LineReading { kOnConnection, kAhead };

// Reads the vouchers that `condition` selects with their lines and checks each as soon as its
// lines are in: the unposted ones for posting, or with `posted` the posted ones for unposting.
VoucherChecks CheckVouchers(host::Gateway& gateway, const std::string& condition,
                            const host::ParamRow& values, BalancePosting& balances,
                            PostingProgress* progress, bool posted = false,
                            LineReading reading = LineReading::kOnConnection) {
  // An open period that cannot be read refuses the posting as a whole, not voucher by voucher.
  ReadOpenPeriod(gateway);
  Lookups lookups(gateway);
  VoucherChecks checks;
  std::vector<std::pair<std::string, std::string>> refusals;  // date, sentence
  Changes changes;
  ReadVoucher voucher;
  bool started = false;
  // Finishes the voucher gathered so far. It does nothing before the first row, when none has been
  // gathered yet.
  auto checkOne = [&] {
    if (!started) return;
    // A voucher in the other state is only listed, before any check, so it gets no refusal
    // sentence and adds nothing to the balances.
    if (voucher.posted != posted) {
      (voucher.posted ? checks.postedAlready : checks.notPosted).push_back(voucher.key);
      return;
    }
    try {
      // Check must return before the first Add: a voucher refused at its last line then leaves no
      // trace in the balances. Errors other than RefusedError are not caught and end the whole
      // run.
      checks.passed.push_back(Check(voucher, lookups, changes));
      for (const auto& [key, change] : changes) balances.Add(key, change, voucher.key);
    } catch (const host::RefusedError& refused) {
      refusals.emplace_back(voucher.date, refused.what());
    }
  };

  const std::string select =
      std::string(sql::kSelectPostingLines) + condition + sql::kOrderPostingLines;
  Rows rows(reading == LineReading::kAhead ? host::QueryReadingAhead(gateway, select, values)
                                           : gateway.query(select, values));
  // Columns are found by name once, before the loop, so that reading a row needs no search by
  // name.
  const std::size_t type = rows.Column("NDA001"), number = rows.Column("NDA002"),
                    date = rows.Column("NDA003"), debitTotal = rows.Column("NDA007"),
                    creditTotal = rows.Column("NDA008"), postedFlag = rows.Column("NDA011"),
                    line = rows.Column("NDB003"), account = rows.Column("NDB005"),
                    direction = rows.Column("NDB006"), currency = rows.Column("NDB007"),
                    foreign = rows.Column("NDB009"), local = rows.Column("NDB010"),
                    department = rows.Column("NDB011"), customer = rows.Column("NDB012"),
                    supplier = rows.Column("NDB013"), quantity = rows.Column("NDB014"),
                    project = rows.Column("NDB016"), employee = rows.Column("NDB027");
  std::size_t lines = 0;
  while (rows.Next()) {
    VoucherKey key{rows.Text(type), rows.Text(number)};
    // A change of key ends a voucher, which works only while the rows of one voucher come one
    // after another. Without the ordering appended to the query, a voucher could be checked in
    // pieces.
    if (!started || !(voucher.key == key)) {
      checkOne();
      started = true;
      voucher.key = std::move(key);
      voucher.date = rows.Text(date);
      voucher.debitTotal = rows.Money(debitTotal);
      voucher.creditTotal = rows.Money(creditTotal);
      voucher.posted = rows.Text(postedFlag) == "T";
      voucher.lines.clear();
    }
    // Its header has already been taken from this row, so the voucher reaches Check with no lines
    // and is refused there.
    if (rows.IsNull(line)) continue;  // a voucher without lines
    VoucherLine& l = voucher.lines.emplace_back();
    l.line = rows.Text(line);
    l.account = rows.Text(account);
    l.direction = rows.Integer(direction);
    l.currency = rows.Text(currency);
    l.foreign = rows.Money(foreign);
    l.local = rows.Money(local);
    l.department = rows.Text(department);
    l.customer = rows.Text(customer);
    l.supplier = rows.Text(supplier);
    l.quantity = rows.Number(quantity);
    l.project = rows.Text(project);
    l.employee = rows.Text(employee);
    // Lines are counted only when there is a progress to tell, and reported at 1024, 2048 and so
    // on.
    if (progress && ++lines % 1024 == 0)
      progress->Advanced(PostingProgress::Stage::kReadingVouchers, lines, 0);
  }
  // No further key follows the last voucher, so it is finished here.
  checkOne();

  // Posted, and named, in date order, as the vouchers were entered.
  std::stable_sort(checks.passed.begin(), checks.passed.end(), [](const auto& a, const auto& b) {
    return std::tie(a.date, a.key.type, a.key.number) < std::tie(b.date, b.key.type, b.key.number);
  });
  // Sorted by date alone; being stable, the sort leaves refusals of the same date in the order the
  // vouchers were read.
  std::stable_sort(refusals.begin(), refusals.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [when, sentence] : refusals) checks.refusals.push_back(std::move(sentence));
  return checks;
}

}  // namespace

VoucherChecks CheckVoucher(host::Gateway& gateway, const VoucherKey& key, BalancePosting& balances,
                           PostingProgress* progress) {
  VoucherChecks checks =
      CheckVouchers(gateway, sql::kPostingOneVoucher, {key.type, key.number}, balances, progress);
  // A voucher that was read is in one of these three lists, so all three empty means the query
  // gave no row.
  if (checks.passed.empty() && checks.refusals.empty() && checks.postedAlready.empty())
    checks.refusals.push_back("Voucher " + key.ToString() + " not found");
  return checks;
}

VoucherChecks CheckPostedVoucher(host::Gateway& gateway, const VoucherKey& key,
                                 BalancePosting& balances, PostingProgress* progress) {
  // The changes are gathered with the same signs as for posting; taking them out of the rows is
  // left to the BalancePosting.
  VoucherChecks checks = CheckVouchers(gateway, sql::kPostingOneVoucher, {key.type, key.number},
                                       balances, progress, true);
  if (checks.passed.empty() && checks.refusals.empty() && checks.notPosted.empty())
    checks.refusals.push_back("Voucher " + key.ToString() + " not found");
  return checks;
}

VoucherChecks CheckUnpostedVouchers(host::Gateway& gateway, const std::string& first,
                                    const std::string& last, BalancePosting& balances,
                                    PostingProgress* progress) {
  // A range without unposted vouchers gives empty lists and no refusal, unlike a single voucher
  // that is not found.
  return CheckVouchers(gateway, sql::kPostingUnpostedInRange, {first, last}, balances, progress,
                       false, LineReading::kAhead);
}

}  // namespace ledger
