#include "ledger/PostingCheck.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "host/Errors.h"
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
  std::optional<host::Decimal> debitTotal, creditTotal;  // NDA007, NDA008
  bool posted = false;
  std::vector<VoucherLine> lines;
};

// Reads the vouchers of `select` with their lines, in the order of the voucher key.
std::vector<ReadVoucher> ReadVouchers(host::Gateway& gateway, const std::string& condition,
                                      const host::ParamRow& values, PostingProgress* progress) {
  std::vector<ReadVoucher> vouchers;
  Rows rows(gateway.query(
      std::string(sql::kSelectPostingLines) + condition + sql::kOrderPostingLines, values));
  const std::size_t type = rows.Column("NDA001"), number = rows.Column("NDA002"),
                    date = rows.Column("NDA003"), debitTotal = rows.Column("NDA007"),
                    creditTotal = rows.Column("NDA008"), posted = rows.Column("NDA011"),
                    line = rows.Column("NDB003"), account = rows.Column("NDB005"),
                    direction = rows.Column("NDB006"), currency = rows.Column("NDB007"),
                    foreign = rows.Column("NDB009"), local = rows.Column("NDB010"),
                    department = rows.Column("NDB011"), customer = rows.Column("NDB012"),
                    supplier = rows.Column("NDB013"), quantity = rows.Column("NDB014"),
                    project = rows.Column("NDB016"), employee = rows.Column("NDB027");
  std::size_t lines = 0;
  while (rows.Next()) {
    VoucherKey key{rows.Text(type), rows.Text(number)};
    if (vouchers.empty() || !(vouchers.back().key == key)) {
      ReadVoucher& v = vouchers.emplace_back();
      v.key = std::move(key);
      v.date = rows.Text(date);
      v.debitTotal = rows.Money(debitTotal);
      v.creditTotal = rows.Money(creditTotal);
      v.posted = rows.Text(posted) == "T";
    }
    if (rows.IsNull(line)) continue;  // a voucher without lines
    VoucherLine& l = vouchers.back().lines.emplace_back();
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
    if (progress && ++lines % 1024 == 0)
      progress->Advanced(PostingProgress::Stage::kReadingVouchers, lines, 0);
  }
  return vouchers;
}

// What the checks look up in the ledger, each once.
class Lookups {
 public:
  Lookups(host::Gateway& gateway, bool calendarMonths)
      : gateway_(gateway), calendarMonths_(calendarMonths) {}

  const std::optional<Period>& PeriodOf(const std::string& date) {
    auto found = periods_.find(date);
    if (found == periods_.end())
      found = periods_.emplace(date, PeriodOfDate(gateway_, calendarMonths_, date)).first;
    return found->second;
  }

  bool IsAccount(const std::string& account) {
    auto found = accounts_.find(account);
    if (found == accounts_.end())
      found =
          accounts_.emplace(account, Rows(gateway_.query(sql::kSelectAccount, {account})).Next())
              .first;
    return found->second;
  }

 private:
  host::Gateway& gateway_;
  bool calendarMonths_;
  std::map<std::string, std::optional<Period>> periods_;
  std::map<std::string, bool> accounts_;
};

std::string TotalText(const std::optional<host::Decimal>& total) {
  return total ? total->ToString() : std::string("NULL");
}

// The voucher checked; raises RefusedError with the reason it cannot be posted.
CheckedVoucher Check(const ReadVoucher& voucher, Lookups& lookups) {
  const std::string name = "Voucher " + voucher.key.ToString();
  if (!IsDigits(voucher.date, 8))
    throw host::RefusedError(name + " has the date '" + voucher.date + "', not a date YYYYMMDD");
  const auto& period = lookups.PeriodOf(voucher.date);
  if (!period)
    throw host::RefusedError("No accounting period holds " + voucher.date + ", the date of " +
                             "voucher " + voucher.key.ToString() + " (KJSNAB)");
  if (voucher.lines.empty()) throw host::RefusedError(name + " has no lines: nothing to post");

  CheckedVoucher checked;
  checked.key = voucher.key;
  checked.date = voucher.date;
  checked.periodKey = period->Key();
  checked.lines = static_cast<int>(voucher.lines.size());
  host::Decimal debits, credits;
  for (const VoucherLine& line : voucher.lines) {
    const std::string where = name + " line " + line.line;
    if (line.direction != 1 && line.direction != -1)
      throw host::RefusedError(where + " has the direction " + std::to_string(line.direction) +
                               " (1 debit, -1 credit)");
    if (line.account.empty()) throw host::RefusedError(where + " has no account");
    if (!lookups.IsAccount(line.account))
      throw host::RefusedError(where + ": account " + line.account +
                               " is not in the chart of accounts (KJSNBA)");
    if (!line.local || !line.foreign || !line.quantity)
      throw host::RefusedError(where + " has no value (NULL) in " +
                               std::string(!line.local     ? "NDB010, its local amount"
                                           : !line.foreign ? "NDB009, its amount in its currency"
                                                           : "NDB014, its quantity"));
    BalanceChange& change =
        checked.changes[{line.account, period->year, period->period, line.currency, line.employee,
                         line.department, line.customer, line.supplier, line.project}];
    if (line.direction == 1) {
      change.debit += *line.local;
      change.foreignDebit += *line.foreign;
      change.quantityDebit += *line.quantity;
      debits += *line.local;
    } else {
      change.credit += *line.local;
      change.foreignCredit += *line.foreign;
      change.quantityCredit += *line.quantity;
      credits += *line.local;
    }
  }
  if (debits != credits)
    throw host::RefusedError(name + " does not balance: debits " + debits.ToString() +
                             ", credits " + credits.ToString());
  if (voucher.debitTotal != debits || voucher.creditTotal != credits)
    throw host::RefusedError(name + " has the header totals " + TotalText(voucher.debitTotal) +
                             " (NDA007) and " + TotalText(voucher.creditTotal) +
                             " (NDA008), its lines " + debits.ToString() + " and " +
                             credits.ToString() + ": they must agree");
  checked.total = debits;
  return checked;
}

VoucherChecks CheckAll(std::vector<ReadVoucher> vouchers, Lookups& lookups) {
  // Posted in date order, as they were entered.
  std::stable_sort(vouchers.begin(), vouchers.end(), [](const auto& a, const auto& b) {
    return std::tie(a.date, a.key.type, a.key.number) < std::tie(b.date, b.key.type, b.key.number);
  });
  VoucherChecks checks;
  for (const ReadVoucher& voucher : vouchers) {
    if (voucher.posted) {
      checks.postedAlready.push_back(voucher.key);
      continue;
    }
    try {
      checks.passed.push_back(Check(voucher, lookups));
    } catch (const host::RefusedError& refused) {
      checks.refusals.push_back(refused.what());
    }
  }
  return checks;
}

}  // namespace

VoucherChecks CheckVoucher(host::Gateway& gateway, bool calendarMonths, const VoucherKey& key,
                           PostingProgress* progress) {
  auto vouchers = ReadVouchers(gateway, sql::kPostingOneVoucher, {key.type, key.number}, progress);
  if (vouchers.empty()) {
    VoucherChecks missing;
    missing.refusals.push_back("Voucher " + key.ToString() + " not found");
    return missing;
  }
  Lookups lookups(gateway, calendarMonths);
  return CheckAll(std::move(vouchers), lookups);
}

VoucherChecks CheckUnpostedVouchers(host::Gateway& gateway, bool calendarMonths,
                                    const std::string& first, const std::string& last,
                                    PostingProgress* progress) {
  Lookups lookups(gateway, calendarMonths);
  return CheckAll(ReadVouchers(gateway, sql::kPostingUnpostedInRange, {first, last}, progress),
                  lookups);
}

}  // namespace ledger
