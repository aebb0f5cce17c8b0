#include "ledger/PostingBalances.h"

#include <strings.h>

#include <algorithm>
#include <array>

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

// The key as one text that sorts as the key does: its parts, each ended by a byte that sorts
// before any other.
void AppendPart(std::string& packed, const std::string& part) {
  packed += part;
  packed += '\0';
}

void Pack(std::string& packed, const BalanceKey& at,
          const std::array<const std::string*, 6>& codes) {
  packed.clear();
  AppendPart(packed, at.year);
  AppendPart(packed, at.period);
  AppendPart(packed, at.account);
  for (const std::string* code : codes) AppendPart(packed, *code);
}

// The key back from its packed text.
BalanceKey KeyOf(const std::string& packed) {
  std::string parts[9];
  std::size_t at = 0;
  for (std::string& part : parts) {
    const std::size_t end = packed.find('\0', at);
    part = packed.substr(at, end - at);
    at = end + 1;
  }
  return {parts[2], parts[0], parts[1], parts[3], parts[4], parts[5], parts[6], parts[7], parts[8]};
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

// Reads the rows of one account and period, with the identity of each where `identity` names
// it, and hands those of the groups `wanted` to `take`, with their keys packed.
template <class Wanted, class Take>
void ReadAccountRows(host::Gateway& gateway, const std::string& identity, const BalanceKey& at,
                     Wanted wanted, Take take) {
  Rows rows(gateway.query(identity.empty()
                              ? std::string(sql::kSelectAccountBalanceRows)
                              : "select " + identity + sql::kAccountBalanceRowsWithIdentity,
                          {at.account, at.year, at.period}));
  std::size_t code[6], amount[6];
  for (int c = 0; c < 6; ++c) code[c] = rows.Column(sql::kBalanceRowCodes[c].column);
  for (int k = 0; k < 6; ++k) amount[k] = rows.Column(kAmountColumns[k]);
  const std::size_t rowKey = identity.empty() ? 0 : rows.Column("ROWKEY");
  BalancePosting::Row row;
  const std::array<const std::string*, 6> codes = {&row.codes[0], &row.codes[1], &row.codes[2],
                                                   &row.codes[3], &row.codes[4], &row.codes[5]};
  std::string packed;
  while (rows.Next()) {
    for (int c = 0; c < 6; ++c) {
      row.nullCode[c] = rows.IsNull(code[c]);
      row.codes[c] = rows.Text(code[c]);
    }
    Pack(packed, at, codes);
    if (!wanted(packed)) continue;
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
  Pack(packed, key, CodesOf(key));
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

std::vector<std::string> BalancePosting::Decide(host::Gateway& gateway, PostingProgress* progress) {
  // In the order of the index on the period: each account's rows are read once, and the
  // changes written in the order the rows lie in.
  std::unordered_map<std::string_view, std::size_t>().swap(byKey_);
  order_.resize(pending_.size());
  for (std::size_t k = 0; k < order_.size(); ++k) order_[k] = k;
  std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
    return pending_[a].packed < pending_[b].packed;
  });
  // The packed keys of one account and period begin alike, up to the account's end.
  auto accountPart = [this](std::size_t k) {
    const std::string& packed = pending_[order_[k]].packed;
    std::size_t end = packed.find('\0');
    end = packed.find('\0', end + 1);
    end = packed.find('\0', end + 1);
    return std::string_view(packed).substr(0, end + 1);
  };
  std::size_t accounts = 0;
  for (std::size_t k = 0; k < order_.size(); ++k)
    accounts += k == 0 || accountPart(k) != accountPart(k - 1);

  identity_ = gateway.rowIdColumn("KJSNFA");
  updateByIdentity_ =
      std::string(sql::kUpdateBalanceRow) + " where " + identity_ + sql::kBalanceRowByIdentity;
  std::size_t read = 0;
  for (std::size_t first = 0; first < order_.size();) {
    std::size_t end = first + 1;
    while (end < order_.size() && accountPart(end) == accountPart(first)) ++end;
    const auto begin = order_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto stop = order_.begin() + static_cast<std::ptrdiff_t>(end);
    Pending* found = nullptr;
    ReadAccountRows(
        gateway, identity_, KeyOf(pending_[order_[first]].packed),
        [&](const std::string& packed) {
          auto place = std::lower_bound(
              begin, stop, packed,
              [this](std::size_t k, const std::string& key) { return pending_[k].packed < key; });
          found = place != stop && pending_[*place].packed == packed ? &pending_[*place] : nullptr;
          return found != nullptr;
        },
        [&](const Row& row) { found->rows.push_back(row); });
    first = end;
    if (progress) progress->Advanced(PostingProgress::Stage::kReadingBalances, ++read, accounts);
  }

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
    for (int c = 0; c < 6; ++c) row.codes[c] = *codes[c];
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
