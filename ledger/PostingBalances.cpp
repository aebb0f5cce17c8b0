#include "ledger/PostingBalances.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <utility>

#include "host/Errors.h"
#include "host/ReadAhead.h"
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

using Codes = std::array<std::string_view, 6>;

// Below this many accounts changed in the period read ahead, their own rows are read rather
// than waiting for the rest of that reading, which reads every account of the period.
constexpr std::size_t kAccountsWorthAWait = 64;
// At most this much of a period is held read ahead (some 600,000 balance rows); a larger
// period is read account by account.
constexpr std::size_t kMostHeldAhead = std::size_t{64} << 20;

// The key's codes in column order, NFA004 to NFA009.
Codes CodesOf(const BalanceKey& key) {
  return {key.currency, key.employee, key.department, key.customer, key.supplier, key.project};
}

// The key as one text that sorts as the key does: its parts, each ended by a byte that sorts
// before any other.
void AppendPart(std::string& packed, std::string_view part) {
  packed += part;
  packed += '\0';
}

void Pack(std::string& packed, std::string_view year, std::string_view period,
          std::string_view account, const Codes& codes) {
  packed.clear();
  AppendPart(packed, year);
  AppendPart(packed, period);
  AppendPart(packed, account);
  for (std::string_view code : codes) AppendPart(packed, code);
}

// The year, period and account of a packed key: the same for the keys of one account and
// period, which sort together.
std::string_view AccountPart(std::string_view packed) {
  std::size_t end = packed.find('\0');
  end = packed.find('\0', end + 1);
  end = packed.find('\0', end + 1);
  return packed.substr(0, end + 1);
}

// The key back from its packed text.
BalanceKey KeyOf(std::string_view packed) {
  std::string parts[9];
  std::size_t at = 0;
  for (std::string& part : parts) {
    const std::size_t end = packed.find('\0', at);
    part = std::string(packed.substr(at, end - at));
    at = end + 1;
  }
  return {std::move(parts[2]), std::move(parts[0]), std::move(parts[1]),
          std::move(parts[3]), std::move(parts[4]), std::move(parts[5]),
          std::move(parts[6]), std::move(parts[7]), std::move(parts[8])};
}

bool SameCodes(const BalancePosting::Row& a, const BalancePosting::Row& b) {
  for (int c = 0; c < 6; ++c)
    if (a.nullCode[c] != b.nullCode[c] || a.codes[c] != b.codes[c]) return false;
  return true;
}

bool SameAmounts(const BalancePosting::Row& a, const BalancePosting::Row& b) {
  return std::equal(std::begin(a.amounts), std::end(a.amounts), std::begin(b.amounts));
}

// Whether a change raises the amounts: its first amount that is not zero, in the order below,
// is above zero (a change of nothing counts as raising).
bool IsUpward(const BalanceChange& change) {
  for (const host::Decimal* amount :
       {&change.debit, &change.credit, &change.foreignDebit, &change.foreignCredit})
    if (!amount->IsZero()) return amount->Sign() > 0;
  if (change.quantityDebit != 0) return change.quantityDebit > 0;
  return change.quantityCredit >= 0;
}

// The rule that picks the row a change goes to, whatever order the database returns rows in:
// a row with a number in each amount column before one without; then, code by code in column
// order, a code written as text (as posting writes it) before a NULL one; then, for a change
// that raises the amounts (IsUpward), the largest NFA011, NFA012, NFA015, NFA016, NFA017 and
// NFA018 in turn, else the smallest. The first row takes the change. The change moves that row
// further the same way, so that the same rule, for the same change, finds it again when the
// change is taken out.
bool ComesFirst(const BalancePosting::Row& a, const BalancePosting::Row& b, bool upward) {
  if (a.complete != b.complete) return a.complete;
  for (int c = 0; c < 6; ++c) {
    if (a.nullCode[c] != b.nullCode[c]) return !a.nullCode[c];
    if (a.codes[c] != b.codes[c]) return a.codes[c] < b.codes[c];
  }
  for (int k = 0; k < 4; ++k)
    if (a.amounts[k] != b.amounts[k])
      return upward ? b.amounts[k] < a.amounts[k] : a.amounts[k] < b.amounts[k];
  for (int k = 0; k < 2; ++k)
    if (a.quantities[k] != b.quantities[k])
      return upward ? b.quantities[k] < a.quantities[k] : a.quantities[k] < b.quantities[k];
  return false;
}

// A value read back as a value to bind: what the database gave, so that it compares equal.
host::ParamValue AsBound(const host::DbValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* whole = std::get_if<std::int64_t>(&value))
    return host::Decimal::FromUnits(*whole * host::Decimal::kUnit);
  return std::get<double>(value);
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

void AppendKey(const BalanceKey& key, host::ParamRow& values) {
  values.push_back(key.account);
  values.push_back(key.year);
  values.push_back(key.period);
}

void AppendCodes(const BalancePosting::Row& row, host::ParamRow& values) {
  for (int c = 0; c < 6; ++c)
    if (!row.nullCode[c]) values.push_back(row.codes[c]);
}

// A code as read, NULL as the empty code; `scratch` holds one that is not a text.
std::string_view CodeText(const Rows& rows, std::size_t column, std::string& scratch) {
  const host::DbValue& value = rows.Value(column);
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (std::holds_alternative<std::monostate>(value)) return {};
  scratch = rows.Text(column);
  return scratch;
}

// Hands the balance rows of `rows` whose groups are `wanted` to `take`, with their keys
// packed, and the identity of each where `identity` names it. The rows are of the year and
// period of `at`, and of its account unless `ofAccounts`: then each row's NFA001 tells.
template <class Wanted, class Take>
void TakeRows(Rows& rows, const std::string& identity, const BalanceKey& at, bool ofAccounts,
              Wanted wanted, Take take) {
  std::size_t code[6], amount[6];
  for (int c = 0; c < 6; ++c) code[c] = rows.Column(sql::kBalanceRowCodes[c].column);
  for (int k = 0; k < 6; ++k) amount[k] = rows.Column(kAmountColumns[k]);
  const std::size_t rowKey = identity.empty() ? 0 : rows.Column("ROWKEY");
  const std::size_t accountColumn = ofAccounts ? rows.Column("NFA001") : 0;
  BalancePosting::Row row;
  std::string packed, scratch[7];
  Codes codes;
  while (rows.Next()) {
    const std::string_view account =
        ofAccounts ? CodeText(rows, accountColumn, scratch[6]) : std::string_view(at.account);
    for (int c = 0; c < 6; ++c) codes[c] = CodeText(rows, code[c], scratch[c]);
    Pack(packed, at.year, at.period, account, codes);
    if (!wanted(packed)) continue;
    for (int c = 0; c < 6; ++c) {
      row.nullCode[c] = rows.IsNull(code[c]);
      row.codes[c] = codes[c];
    }
    row.complete = true;
    for (int k = 0; k < 6; ++k) {
      row.nullAmount[k] = rows.IsNull(amount[k]);
      row.complete = row.complete && !row.nullAmount[k];
    }
    for (int k = 0; k < 4; ++k) {
      row.amounts[k] = rows.Money(amount[k]).value_or(0);
      row.readAmounts[k] = rows.Value(amount[k]);
    }
    for (int k = 0; k < 2; ++k) row.quantities[k] = rows.Number(amount[4 + k]).value_or(0);
    if (!identity.empty()) row.identity = rows.Value(rowKey);
    take(row);
  }
}

// Reads the rows of one account and period and hands them on as TakeRows does.
template <class Wanted, class Take>
void ReadAccountRows(host::Gateway& gateway, const std::string& identity, const BalanceKey& at,
                     Wanted wanted, Take take) {
  Rows rows(gateway.query(identity.empty()
                              ? std::string(sql::kSelectAccountBalanceRows)
                              : "select " + identity + sql::kAccountBalanceRowsWithIdentity,
                          {at.account, at.year, at.period}));
  TakeRows(rows, identity, at, false, wanted, take);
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

BalanceChange& BalanceChange::operator-=(const BalanceChange& other) {
  debit -= other.debit;
  credit -= other.credit;
  foreignDebit -= other.foreignDebit;
  foreignCredit -= other.foreignCredit;
  quantityDebit -= other.quantityDebit;
  quantityCredit -= other.quantityCredit;
  return *this;
}

void BalancePosting::Add(const BalanceKey& key, const BalanceChange& change,
                         const VoucherKey& from) {
  if (vouchers_.empty() || !(vouchers_.back() == from)) vouchers_.push_back(from);
  std::string packed;
  Pack(packed, key.year, key.period, key.account, CodesOf(key));
  auto found = byKey_.find(packed);
  if (found == byKey_.end()) {
    Pending& pending = pending_.emplace_back();
    pending.packed = std::move(packed);
    pending.firstVoucher = vouchers_.size() - 1;
    found = byKey_.emplace(pending.packed, pending_.size() - 1).first;
  }
  Pending& pending = pending_[found->second];
  ++pending.vouchers;
  if (way_ == BalanceWay::kUnpost)
    pending.change -= change;
  else
    pending.change += change;
}

std::string BalancePosting::Posters(const Pending& pending) const {
  const std::string first = vouchers_[pending.firstVoucher].ToString();
  return std::string(way_ == BalanceWay::kUnpost ? "unposting" : "posting") + " (" +
         (pending.vouchers > 1
              ? "vouchers " + first + " and " + std::to_string(pending.vouchers - 1) + " more"
              : "voucher " + first) +
         ")";
}

void BalancePosting::ReadPeriodAhead(host::Gateway& gateway, const std::string& year,
                                     const std::string& period) {
  const std::string identity = gateway.rowIdColumn("KJSNFA");
  periodRows_ = host::ReadAllAhead(gateway,
                                   identity.empty()
                                       ? std::string(sql::kSelectPeriodBalanceRows)
                                       : "select " + identity + sql::kPeriodBalanceRowsWithIdentity,
                                   {year, period}, kMostHeldAhead);
  aheadYear_ = year;
  aheadPeriod_ = period;
}

std::vector<std::string> BalancePosting::Decide(host::Gateway& gateway, PostingProgress* progress) {
  // In the order of the index on the period: each account's rows are read once, and the
  // changes written in the order the rows lie in. The keys are sorted as views, side by side.
  std::vector<std::pair<std::string_view, std::size_t>> sorted;
  sorted.reserve(pending_.size());
  for (std::size_t k = 0; k < pending_.size(); ++k) sorted.emplace_back(pending_[k].packed, k);
  std::sort(sorted.begin(), sorted.end());
  order_.resize(sorted.size());
  // Where each account and period begins in that order, and where the last ends.
  std::vector<std::size_t> starts;
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    order_[k] = sorted[k].second;
    if (k == 0 || AccountPart(sorted[k].first) != AccountPart(sorted[k - 1].first))
      starts.push_back(k);
  }
  const std::size_t accounts = starts.size();
  starts.push_back(sorted.size());

  identity_ = gateway.rowIdColumn("KJSNFA");
  updateByIdentity_ =
      std::string(sql::kUpdateBalanceRow) + " where " + identity_ + sql::kBalanceRowByIdentity;
  std::size_t read = 0;
  // A row read goes to the change of its group, if there is one.
  Pending* found = nullptr;
  auto wanted = [&](const std::string& packed) {
    const auto place = byKey_.find(packed);
    found = place == byKey_.end() ? nullptr : &pending_[place->second];
    return found != nullptr;
  };
  auto take = [&](const Row& row) { found->rows.push_back(row); };
  // The period read ahead while the vouchers were checked: its rows of the groups changed,
  // unless no change goes there: then the reading is stopped.
  std::string aheadPrefix;
  AppendPart(aheadPrefix, aheadYear_);
  AppendPart(aheadPrefix, aheadPeriod_);
  std::unique_ptr<host::Cursor> ahead = std::move(periodRows_);
  if (ahead) {
    // A reading still under way is waited for only when the changes go to many accounts of
    // the period: the rows of a few are read sooner by themselves than the whole period is (a
    // few vouchers posted on a ledger of millions of rows), and the reading is stopped. A
    // period too large to be held is read account by account too.
    const auto aheadAccounts = std::count_if(starts.begin(), starts.end() - 1, [&](std::size_t k) {
      return sorted[k].first.starts_with(aheadPrefix);
    });
    if (aheadAccounts == 0 ||
        (static_cast<std::size_t>(aheadAccounts) < kAccountsWorthAWait &&
         !host::ReadToTheEnd(*ahead)) ||
        !host::HeldWhole(*ahead))
      ahead.reset();
  }
  const bool aheadTaken = ahead != nullptr;
  if (ahead) {
    Rows rows(std::move(ahead));
    BalanceKey at;
    at.year = aheadYear_;
    at.period = aheadPeriod_;
    TakeRows(rows, identity_, at, true, wanted, take);
  }
  for (std::size_t group = 0; group + 1 < starts.size(); ++group) {
    const std::string_view first = sorted[starts[group]].first;
    if (!aheadTaken || !first.starts_with(aheadPrefix))
      ReadAccountRows(gateway, identity_, KeyOf(first), wanted, take);
    if (progress) progress->Advanced(PostingProgress::Stage::kReadingBalances, ++read, accounts);
  }
  std::unordered_map<std::string_view, std::size_t>().swap(byKey_);

  std::vector<std::string> refusals;
  for (std::size_t k : order_) {
    Pending& pending = pending_[k];
    if (pending.rows.empty()) {
      if (way_ == BalanceWay::kUnpost) {
        refusals.push_back("The ledger holds no balance row of " +
                           KeyOf(pending.packed).Describe() + " for " + Posters(pending) +
                           " to take the change out of");
        continue;
      }
      pending.create = true;
      continue;
    }
    // Unposting sorts by what posting put in, so that it finds the row that took it.
    BalanceChange posted;
    if (way_ == BalanceWay::kUnpost)
      posted -= pending.change;
    else
      posted = pending.change;
    const bool upward = IsUpward(posted);
    std::sort(pending.rows.begin(), pending.rows.end(),
              [upward](const Row& a, const Row& b) { return ComesFirst(a, b, upward); });
    const Row& chosen = pending.rows.front();
    if (!chosen.complete) {
      // Every row of the group lacks a number somewhere: name the first gap of the first.
      const auto gap = std::find(std::begin(chosen.nullAmount), std::end(chosen.nullAmount), true);
      refusals.push_back("The balance of " + KeyOf(pending.packed).Describe() +
                         " has no value (NULL) in " +
                         kAmountColumns[gap - std::begin(chosen.nullAmount)] + ": " +
                         Posters(pending) + " needs a number there");
      continue;
    }
    pending.alike = static_cast<int>(
        std::count_if(pending.rows.begin() + 1, pending.rows.end(), [&](const Row& other) {
          return other.complete && SameCodes(other, chosen) && SameAmounts(other, chosen);
        }));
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
                         " balance rows of " + KeyOf(pending.packed).Describe() +
                         " with the same codes and amounts, which " + Posters(pending) +
                         " cannot tell apart without the other columns of KJSNFA: merge them "
                         "into one");
  }
  return refusals;
}

BalanceWrites BalancePosting::Write(host::Gateway& gateway, PostingProgress* progress) {
  BalanceWrites writes;
  std::size_t done = 0;
  for (std::size_t k : order_) {
    const Pending& pending = pending_[k];
    WriteOne(gateway, pending);
    (pending.create ? writes.rowsCreated : writes.rowsUpdated)++;
    if (progress && (++done % 256 == 0 || done == order_.size()))
      progress->Advanced(PostingProgress::Stage::kWritingBalances, done, order_.size());
  }
  return writes;
}

const std::string& BalancePosting::Text(Kind kind, const Row& row, bool byAmounts) {
  int variant = static_cast<int>(kind) << 7 | (byAmounts ? 1 << 6 : 0);
  for (int c = 0; c < 6; ++c) variant |= row.nullCode[c] ? 1 << c : 0;
  std::string& text = texts_[variant];
  if (!text.empty()) return text;
  if (kind == Kind::kInsert) {
    text = sql::kInsertBalanceRow;
    for (int c = 0; c < 6; ++c) text += sql::kInsertBalanceCodes[c][row.nullCode[c] ? 1 : 0];
    text += sql::kInsertBalanceAmounts;
    return text;
  }
  text = kind == Kind::kUpdate ? sql::kUpdateBalanceRow : sql::kDeleteBalanceRows;
  text += sql::kBalanceRowOfPeriod;
  for (int c = 0; c < 6; ++c)
    text += row.nullCode[c] ? sql::kBalanceRowCodes[c].null : sql::kBalanceRowCodes[c].equal;
  if (byAmounts) text += sql::kBalanceRowAmounts;
  return text;
}

void BalancePosting::WriteOne(host::Gateway& gateway, const Pending& pending) {
  const BalanceKey key = KeyOf(pending.packed);
  host::ParamRow values;
  values.reserve(16);  // the most a statement below binds
  auto insert = [&](const Row& row) {
    values.clear();
    AppendKey(key, values);
    AppendCodes(row, values);
    for (const auto& amount : row.amounts) values.emplace_back(amount);
    values.push_back(row.quantities[0]);
    values.push_back(row.quantities[1]);
    gateway.execute(Text(Kind::kInsert, row, false), values);
  };
  if (pending.create) {
    Row row;
    const auto codes = CodesOf(key);
    for (int c = 0; c < 6; ++c) row.codes[c] = codes[c];
    insert(Added(row, pending.change));
    return;
  }
  const Row& chosen = pending.rows.front();
  // Another row with the same codes: the amounts read tell the chosen one.
  const bool split = std::any_of(pending.rows.begin() + 1, pending.rows.end(),
                                 [&](const Row& other) { return SameCodes(other, chosen); });
  auto condition = [&] {
    AppendKey(key, values);
    AppendCodes(chosen, values);
    if (split)
      for (const auto& amount : chosen.readAmounts) values.push_back(AsBound(amount));
  };
  if (pending.alike > 0) {
    // Rows alike in every column there is: they go and come back, the first with the change.
    condition();
    gateway.execute(Text(Kind::kDelete, chosen, true), values);
    insert(Added(chosen, pending.change));
    for (int k = 1; k <= pending.alike; ++k) insert(pending.rows[k]);
  } else {
    const Row after = Added(chosen, pending.change);
    values = {after.amounts[0],
              after.amounts[1],
              after.amounts[2],
              after.amounts[3],
              pending.change.quantityDebit,
              pending.change.quantityCredit};
    if (const auto* id = std::get_if<std::int64_t>(&chosen.identity)) {
      // As text, exact for any rowid; SQLite takes it as the integer it spells.
      values.emplace_back(std::in_place_type<std::string>, std::to_string(*id));
      gateway.execute(updateByIdentity_, values);
    } else {
      condition();
      gateway.execute(Text(Kind::kUpdate, chosen, split), values);
    }
  }
  if (split) CheckAfterSplitWrite(gateway, key, pending);
}

// A change to one of several rows is found by the amounts read; a driver that handed them over
// rounded would find no row, or more than one. The group's rows read again must be those read
// before with the chosen one changed.
void BalancePosting::CheckAfterSplitWrite(host::Gateway& gateway, const BalanceKey& key,
                                          const Pending& pending) {
  auto amountsOf = [](const Row& row) {
    return std::array<host::Decimal, 4>{row.amounts[0], row.amounts[1], row.amounts[2],
                                        row.amounts[3]};
  };
  std::vector<std::array<host::Decimal, 4>> expected, found;
  for (const Row& row : pending.rows) expected.push_back(amountsOf(row));
  expected.front() = amountsOf(Added(pending.rows.front(), pending.change));
  ReadAccountRows(
      gateway, identity_, key, [&](const std::string& packed) { return packed == pending.packed; },
      [&](const Row& row) { found.push_back(amountsOf(row)); });
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  if (found != expected)
    throw host::HostError("The balance rows of " + key.Describe() +
                          " did not take the change as posting decided (the database found "
                          "the row by its amounts otherwise): nothing is " +
                          (way_ == BalanceWay::kUnpost ? "unposted" : "posted"));
}

}  // namespace ledger
