#include "ledger/Posting.h"

#include <strings.h>

#include <map>
#include <tuple>

#include "host/Errors.h"
#include "host/Transaction.h"
#include "ledger/Parameters.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"
#include "ledger/Voucher.h"

namespace ledger {

namespace {

// NDA011 of a posted voucher.
constexpr const char* kPosted = "T";

// What identifies a balance row within a period.
struct BalanceKey {
  std::string account, currency, employee, department, customer, supplier, project;
  auto Tie() const {
    return std::tie(account, currency, employee, department, customer, supplier, project);
  }
  bool operator<(const BalanceKey& other) const { return Tie() < other.Tie(); }
};

// What a voucher adds to one balance row. Quantities are Float columns and add as doubles.
struct BalanceChange {
  host::Decimal debit, credit, foreignDebit, foreignCredit;
  double quantityDebit = 0, quantityCredit = 0;
};

// The values of one balance row, the six amounts and quantities in column order.
struct BalanceAmounts {
  host::Decimal debit, credit, foreignDebit, foreignCredit;
  double quantityDebit = 0, quantityCredit = 0;
};

std::string Describe(const BalanceKey& key, const std::string& periodKey) {
  auto code = [](const std::string& text) { return text.empty() ? std::string("-") : text; };
  return "account " + key.account + " in " + periodKey + " (currency " + code(key.currency) +
         ", employee " + code(key.employee) + ", department " + code(key.department) +
         ", customer " + code(key.customer) + ", supplier " + code(key.supplier) + ", project " +
         code(key.project) + ")";
}

host::ParamRow KeyValues(const BalanceKey& key, const Period& period) {
  return {key.account,    period.year,  period.period, key.currency, key.employee,
          key.department, key.customer, key.supplier,  key.project};
}

struct VoucherChanges {
  std::map<BalanceKey, BalanceChange> byRow;
  int lines = 0;
  host::Decimal total;
};

// The changes of a voucher's lines by balance row; a line that cannot be posted is refused.
VoucherChanges ChangesOf(host::Gateway& gateway, const VoucherKey& voucher) {
  const auto lines = ReadVoucherLines(gateway, voucher);
  if (lines.empty())
    throw host::HostError("Voucher " + voucher.ToString() + " has no lines: nothing to post");
  VoucherChanges changes;
  changes.lines = static_cast<int>(lines.size());
  host::Decimal debits, credits;
  for (const VoucherLine& line : lines) {
    const std::string where = "Voucher " + voucher.ToString() + " line " + line.line;
    if (line.direction != 1 && line.direction != -1)
      throw host::HostError(where + " has the direction " + std::to_string(line.direction) +
                            " (1 debit, -1 credit)");
    if (line.account.empty()) throw host::HostError(where + " has no account");
    if (!Rows(gateway.query(sql::kSelectAccount, {line.account})).Next())
      throw host::HostError(where + ": account " + line.account +
                            " is not in the chart of accounts (KJSNBA)");
    if (!line.local || !line.foreign || !line.quantity)
      throw host::HostError(where + " has no value (NULL) in " +
                            std::string(!line.local     ? "NDB010, its local amount"
                                        : !line.foreign ? "NDB009, its amount in its currency"
                                                        : "NDB014, its quantity"));
    BalanceChange& change =
        changes.byRow[{line.account, line.currency, line.employee, line.department, line.customer,
                       line.supplier, line.project}];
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
    throw host::HostError("Voucher " + voucher.ToString() + " does not balance: debits " +
                          debits.ToString() + ", credits " + credits.ToString());
  changes.total = debits;
  return changes;
}

// The balance row's present values; nothing when there is no row. Two rows for one key, or a
// NULL among the values, are refused: the sum would not be known.
std::optional<BalanceAmounts> ReadBalance(host::Gateway& gateway, const BalanceKey& key,
                                          const Period& period) {
  Rows rows(gateway.query(std::string(sql::kSelectBalanceRow) + sql::kBalanceRowKey,
                          KeyValues(key, period)));
  if (!rows.Next()) return std::nullopt;
  BalanceAmounts amounts;
  for (const char* column : {"NFA011", "NFA012", "NFA015", "NFA016", "NFA017", "NFA018"})
    if (rows.IsNull(column))
      throw host::HostError("The balance of " + Describe(key, period.Key()) +
                            " has no value (NULL) in " + column + ": posting needs a number there");
  amounts.debit = *rows.Money("NFA011");
  amounts.credit = *rows.Money("NFA012");
  amounts.foreignDebit = *rows.Money("NFA015");
  amounts.foreignCredit = *rows.Money("NFA016");
  amounts.quantityDebit = *rows.Number("NFA017");
  amounts.quantityCredit = *rows.Number("NFA018");
  if (rows.Next())
    throw host::HostError("The ledger holds more than one balance row of " +
                          Describe(key, period.Key()) + " (KJSNFA): posting would not know which");
  return amounts;
}

// Adds `change` to its balance row; returns whether the row was created.
bool ApplyChange(host::Gateway& gateway, const BalanceKey& key, const Period& period,
                 const BalanceChange& change) {
  const auto present = ReadBalance(gateway, key, period);
  BalanceAmounts after = present.value_or(BalanceAmounts{});
  after.debit += change.debit;
  after.credit += change.credit;
  after.foreignDebit += change.foreignDebit;
  after.foreignCredit += change.foreignCredit;
  after.quantityDebit += change.quantityDebit;
  after.quantityCredit += change.quantityCredit;
  const host::ParamRow amounts{after.debit,         after.credit,        after.foreignDebit,
                               after.foreignCredit, after.quantityDebit, after.quantityCredit};
  host::ParamRow values;
  if (present) {
    values = amounts;
    for (auto& value : KeyValues(key, period)) values.push_back(value);
    gateway.execute(std::string(sql::kUpdateBalanceRow) + sql::kBalanceRowKey, values);
  } else {
    values = KeyValues(key, period);
    values.insert(values.end(), amounts.begin(), amounts.end());
    gateway.execute(sql::kInsertBalanceRow, values);
  }
  return !present;
}

bool HasPosterColumns(host::Gateway& gateway) {
  bool poster = false, date = false;
  auto cursor = gateway.query(sql::kSelectHeaderColumns);
  for (const auto& field : cursor->fields()) {
    poster = poster || strcasecmp(field.name.c_str(), "NDA901") == 0;
    date = date || strcasecmp(field.name.c_str(), "NDA902") == 0;
  }
  return poster && date;
}

// Posts one voucher inside the caller's transaction.
PostedVoucher PostWithin(host::Gateway& gateway, const VoucherKey& key, bool calendarMonths,
                         bool posterColumns, const PostingContext& context) {
  const VoucherHeader header = ReadVoucherHeader(gateway, key);
  if (header.posted) throw host::HostError("Voucher " + key.ToString() + " is posted already");
  const auto period = PeriodOfDate(gateway, calendarMonths, header.date);
  if (!period)
    throw host::HostError("No accounting period holds " + header.date + ", the date of voucher " +
                          key.ToString() + " (KJSNAB)");
  const auto changes = ChangesOf(gateway, key);

  PostedVoucher posted{key, period->Key(), changes.lines, changes.total};
  for (const auto& [balance, change] : changes.byRow)
    (ApplyChange(gateway, balance, *period, change) ? posted.rowsCreated : posted.rowsUpdated)++;
  if (posterColumns)
    gateway.execute(sql::kMarkPostedBy,
                    {std::string(kPosted), context.poster, context.date, key.type, key.number});
  else
    gateway.execute(sql::kMarkPosted, {std::string(kPosted), key.type, key.number});
  return posted;
}

}  // namespace

PostedVoucher PostVoucher(host::Gateway& gateway, const VoucherKey& key,
                          const PostingContext& context) {
  host::Transaction transaction(gateway);
  PostedVoucher posted =
      PostWithin(gateway, key, CalendarPeriods(gateway), HasPosterColumns(gateway), context);
  transaction.Commit();
  return posted;
}

std::vector<PostedVoucher> PostPeriod(host::Gateway& gateway, const std::string& periodKey,
                                      const PostingContext& context) {
  host::Transaction transaction(gateway);
  const bool calendarMonths = CalendarPeriods(gateway);
  const Period period = ExistingPeriodOfKey(gateway, calendarMonths, periodKey);
  std::vector<VoucherKey> keys;
  {
    Rows unposted(gateway.query(sql::kSelectUnpostedInRange, {period.first, period.last}));
    while (unposted.Next()) keys.push_back({unposted.Text("NDA001"), unposted.Text("NDA002")});
  }
  const bool posterColumns = HasPosterColumns(gateway);
  std::vector<PostedVoucher> posted;
  for (const VoucherKey& key : keys)
    posted.push_back(PostWithin(gateway, key, calendarMonths, posterColumns, context));
  transaction.Commit();
  return posted;
}

}  // namespace ledger
