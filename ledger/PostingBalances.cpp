#include "ledger/PostingBalances.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <set>

#include "host/Errors.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"

namespace ledger {

namespace {

constexpr const char* kAmountColumns[6] = {"NFA011", "NFA012", "NFA015",
                                           "NFA016", "NFA017", "NFA018"};
// The columns posting reads and writes; a ledger's KJSNFA may have more.
constexpr const char* kKnownColumns[15] = {"NFA001", "NFA002", "NFA003", "NFA004", "NFA005",
                                           "NFA006", "NFA007", "NFA008", "NFA009", "NFA011",
                                           "NFA012", "NFA015", "NFA016", "NFA017", "NFA018"};

// The key's codes in column order, NFA004 to NFA009.
std::array<const std::string*, 6> CodesOf(const BalanceKey& key) {
  return {&key.currency, &key.employee, &key.department,
          &key.customer, &key.supplier, &key.project};
}

bool SameCodes(const BalancePosting::Row& a, const BalancePosting::Row& b) {
  for (int c = 0; c < 6; ++c)
    if (a.nullCode[c] != b.nullCode[c] || a.codes[c] != b.codes[c]) return false;
  return true;
}

bool SameAmounts(const BalancePosting::Row& a, const BalancePosting::Row& b) {
  return std::equal(std::begin(a.amounts), std::end(a.amounts), std::begin(b.amounts));
}

// The rule that picks the row a change goes to, whatever order the database returns rows in:
// a row with a number in each amount column before one without; then, code by code in column
// order, a code written as text (as posting writes it) before a NULL one; then the smallest
// NFA011, NFA012, NFA015, NFA016, NFA017 and NFA018 in turn. The first row takes the change.
bool ComesFirst(const BalancePosting::Row& a, const BalancePosting::Row& b) {
  if (a.complete != b.complete) return a.complete;
  for (int c = 0; c < 6; ++c) {
    if (a.nullCode[c] != b.nullCode[c]) return !a.nullCode[c];
    if (a.codes[c] != b.codes[c]) return a.codes[c] < b.codes[c];
  }
  for (int k = 0; k < 4; ++k)
    if (a.amounts[k] != b.amounts[k]) return a.amounts[k] < b.amounts[k];
  if (a.quantities[0] != b.quantities[0]) return a.quantities[0] < b.quantities[0];
  return a.quantities[1] < b.quantities[1];
}

// A value read back as a value to bind: what the database gave, so that it compares equal.
host::ParamValue AsBound(const host::DbValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* whole = std::get_if<std::int64_t>(&value))
    return host::Decimal::FromUnits(*whole * host::Decimal::kUnit);
  return std::get<double>(value);
}

host::ParamRow KeyValues(const BalanceKey& key) { return {key.account, key.year, key.period}; }

// The condition that finds `row` of the group `key` (and only it, unless `byAmounts` is off
// and no other row has the same codes).
void AppendRowCondition(const BalanceKey& key, const BalancePosting::Row& row, bool byAmounts,
                        std::string& sql, host::ParamRow& values) {
  sql += sql::kBalanceRowOfPeriod;
  for (const auto& value : KeyValues(key)) values.push_back(value);
  for (int c = 0; c < 6; ++c) {
    sql += row.nullCode[c] ? sql::kBalanceRowCodes[c].null : sql::kBalanceRowCodes[c].equal;
    if (!row.nullCode[c]) values.push_back(row.codes[c]);
  }
  if (!byAmounts) return;
  sql += sql::kBalanceRowAmounts;
  for (const auto& amount : row.readAmounts) values.push_back(AsBound(amount));
}

void InsertRow(host::Gateway& gateway, const BalanceKey& key, const BalancePosting::Row& row) {
  std::string sql = sql::kInsertBalanceRow;
  host::ParamRow values = KeyValues(key);
  for (int c = 0; c < 6; ++c) {
    sql += sql::kInsertBalanceCodes[c][row.nullCode[c] ? 1 : 0];
    if (!row.nullCode[c]) values.push_back(row.codes[c]);
  }
  sql += sql::kInsertBalanceAmounts;
  for (const auto& amount : row.amounts) values.push_back(amount);
  values.push_back(row.quantities[0]);
  values.push_back(row.quantities[1]);
  gateway.execute(sql, values);
}

// `row` with `change` added.
BalancePosting::Row Added(BalancePosting::Row row, const BalanceChange& change) {
  row.amounts[0] += change.debit;
  row.amounts[1] += change.credit;
  row.amounts[2] += change.foreignDebit;
  row.amounts[3] += change.foreignCredit;
  row.quantities[0] += change.quantityDebit;
  row.quantities[1] += change.quantityCredit;
  return row;
}

struct AccountPeriod {
  std::string account, year, period;
  auto Tie() const { return std::tie(year, period, account); }
  bool operator<(const AccountPeriod& other) const { return Tie() < other.Tie(); }
};

// The rows of one account and period, by the group they belong to.
std::map<BalanceKey, std::vector<BalancePosting::Row>> ReadAccountRows(host::Gateway& gateway,
                                                                       const AccountPeriod& at) {
  std::map<BalanceKey, std::vector<BalancePosting::Row>> groups;
  Rows rows(gateway.query(sql::kSelectAccountBalanceRows, {at.account, at.year, at.period}));
  std::size_t code[6], amount[6];
  for (int c = 0; c < 6; ++c) code[c] = rows.Column(sql::kBalanceRowCodes[c].column);
  for (int k = 0; k < 6; ++k) amount[k] = rows.Column(kAmountColumns[k]);
  while (rows.Next()) {
    BalancePosting::Row row;
    row.complete = true;
    for (int c = 0; c < 6; ++c) {
      row.nullCode[c] = rows.IsNull(code[c]);
      row.codes[c] = rows.Text(code[c]);
    }
    for (int k = 0; k < 6; ++k) {
      row.nullAmount[k] = rows.IsNull(amount[k]);
      row.complete = row.complete && !row.nullAmount[k];
    }
    for (int k = 0; k < 4; ++k) {
      row.amounts[k] = rows.Money(amount[k]).value_or(0);
      row.readAmounts[k] = rows.Value(amount[k]);
    }
    for (int k = 0; k < 2; ++k) row.quantities[k] = rows.Number(amount[4 + k]).value_or(0);
    BalanceKey key{at.account,   at.year,      at.period,    row.codes[0], row.codes[1],
                   row.codes[2], row.codes[3], row.codes[4], row.codes[5]};
    groups[key].push_back(std::move(row));
  }
  return groups;
}

std::string Named(const VoucherKey& first, int vouchers) {
  return vouchers > 1
             ? "vouchers " + first.ToString() + " and " + std::to_string(vouchers - 1) + " more"
             : "voucher " + first.ToString();
}

}  // namespace

std::string BalanceKey::Describe() const {
  auto code = [](const std::string& text) { return text.empty() ? std::string("-") : text; };
  return "account " + account + " in " + year + period + " (currency " + code(currency) +
         ", employee " + code(employee) + ", department " + code(department) + ", customer " +
         code(customer) + ", supplier " + code(supplier) + ", project " + code(project) + ")";
}

BalanceChange& BalanceChange::operator+=(const BalanceChange& other) {
  debit += other.debit;
  credit += other.credit;
  foreignDebit += other.foreignDebit;
  foreignCredit += other.foreignCredit;
  quantityDebit += other.quantityDebit;
  quantityCredit += other.quantityCredit;
  return *this;
}

void BalancePosting::Add(const BalanceKey& key, const BalanceChange& change,
                         const VoucherKey& from) {
  Pending& pending = pending_[key];
  if (pending.vouchers++ == 0) pending.firstVoucher = from;
  pending.change += change;
}

std::vector<std::string> BalancePosting::Decide(host::Gateway& gateway, PostingProgress* progress) {
  std::set<AccountPeriod> touched;
  for (const auto& [key, pending] : pending_) touched.insert({key.account, key.year, key.period});
  std::vector<std::string> refusals;
  std::size_t read = 0;
  auto next = pending_.begin();
  for (const AccountPeriod& at : touched) {
    auto groups = ReadAccountRows(gateway, at);
    for (; next != pending_.end() && next->first.account == at.account &&
           next->first.year == at.year && next->first.period == at.period;
         ++next) {
      Pending& pending = next->second;
      auto found = groups.find(next->first);
      if (found == groups.end()) {
        pending.create = true;
        continue;
      }
      pending.rows = std::move(found->second);
      std::sort(pending.rows.begin(), pending.rows.end(), ComesFirst);
      const Row& chosen = pending.rows.front();
      if (!chosen.complete) {
        // Every row of the group lacks a number somewhere: name the first gap of the first.
        const auto gap =
            std::find(std::begin(chosen.nullAmount), std::end(chosen.nullAmount), true);
        refusals.push_back("The balance of " + next->first.Describe() + " has no value (NULL) in " +
                           kAmountColumns[gap - std::begin(chosen.nullAmount)] + ": posting (" +
                           Named(pending.firstVoucher, pending.vouchers) +
                           ") needs a number there");
        continue;
      }
      pending.alike = static_cast<int>(
          std::count_if(pending.rows.begin() + 1, pending.rows.end(), [&](const Row& other) {
            return other.complete && SameCodes(other, chosen) && SameAmounts(other, chosen);
          }));
    }
    if (progress)
      progress->Advanced(PostingProgress::Stage::kReadingBalances, ++read, touched.size());
  }
  for (const auto& [key, pending] : pending_) {
    if (pending.alike == 0) continue;
    if (!otherColumnsKnown_) {
      auto cursor = gateway.query(sql::kSelectBalanceColumns);
      for (const auto& field : cursor->fields())
        otherColumns_ =
            otherColumns_ || std::none_of(std::begin(kKnownColumns), std::end(kKnownColumns),
                                          [&](const char* known) {
                                            return strcasecmp(field.name.c_str(), known) == 0;
                                          });
      otherColumnsKnown_ = true;
    }
    if (otherColumns_)
      refusals.push_back("The ledger holds " + std::to_string(pending.alike + 1) +
                         " balance rows of " + key.Describe() +
                         " with the same codes and amounts, which posting (" +
                         Named(pending.firstVoucher, pending.vouchers) +
                         ") cannot tell apart without the other columns of KJSNFA: merge them "
                         "into one");
  }
  return refusals;
}

BalanceWrites BalancePosting::Write(host::Gateway& gateway, PostingProgress* progress) {
  BalanceWrites writes;
  std::size_t done = 0;
  for (const auto& [key, pending] : pending_) {
    WriteOne(gateway, key, pending);
    (pending.create ? writes.rowsCreated : writes.rowsUpdated)++;
    if (progress && (++done % 256 == 0 || done == pending_.size()))
      progress->Advanced(PostingProgress::Stage::kWritingBalances, done, pending_.size());
  }
  return writes;
}

void BalancePosting::WriteOne(host::Gateway& gateway, const BalanceKey& key,
                              const Pending& pending) {
  if (pending.create) {
    Row row;
    const auto codes = CodesOf(key);
    for (int c = 0; c < 6; ++c) row.codes[c] = *codes[c];
    InsertRow(gateway, key, Added(row, pending.change));
    return;
  }
  const Row& chosen = pending.rows.front();
  const bool split = std::any_of(pending.rows.begin() + 1, pending.rows.end(),
                                 [&](const Row& other) { return SameCodes(other, chosen); });
  std::string sql;
  host::ParamRow values;
  if (pending.alike > 0) {
    // Rows alike in every column there is: they go and come back, the first with the change.
    sql = sql::kDeleteBalanceRows;
    AppendRowCondition(key, chosen, true, sql, values);
    gateway.execute(sql, values);
    InsertRow(gateway, key, Added(chosen, pending.change));
    for (int k = 1; k <= pending.alike; ++k) InsertRow(gateway, key, pending.rows[k]);
  } else {
    const Row after = Added(chosen, pending.change);
    sql = sql::kUpdateBalanceRow;
    values = {after.amounts[0],
              after.amounts[1],
              after.amounts[2],
              after.amounts[3],
              pending.change.quantityDebit,
              pending.change.quantityCredit};
    AppendRowCondition(key, chosen, split, sql, values);
    gateway.execute(sql, values);
  }
  if (split) CheckAfterSplitWrite(gateway, key, pending);
}

// A change to one of several rows is found by the amounts read; a driver that handed them over
// rounded would find no row, or more than one. The group's rows read again must be those read
// before with the chosen one changed.
void BalancePosting::CheckAfterSplitWrite(host::Gateway& gateway, const BalanceKey& key,
                                          const Pending& pending) {
  auto expected = pending.rows;
  expected.front() = Added(expected.front(), pending.change);
  auto groups = ReadAccountRows(gateway, {key.account, key.year, key.period});
  auto& found = groups[key];
  auto amountsOf = [](const std::vector<Row>& rows) {
    std::vector<std::array<host::Decimal, 4>> amounts;
    for (const Row& row : rows)
      amounts.push_back({row.amounts[0], row.amounts[1], row.amounts[2], row.amounts[3]});
    std::sort(amounts.begin(), amounts.end());
    return amounts;
  };
  if (amountsOf(found) != amountsOf(expected))
    throw host::HostError("The balance rows of " + key.Describe() +
                          " did not take the change as posting decided (the database found "
                          "the row by its amounts otherwise): nothing is posted");
}

}  // namespace ledger
