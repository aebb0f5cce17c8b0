/*
 * Builds a period's trial balance from two queries: the chart for names and directions, then the
 * summed amounts by account, year and period. The summed rows are gathered into one AccountBalance
 * per code, still as debits less credits for the openings. Once all rows are read, ColumnsOf
 * places each account's balances on their side and the results are added to the totals.
 */
#include "ledger/TrialBalance.h"

#include <map>

#include "host/VoucherNumber.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"

namespace ledger {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A direction as the chart may hold it: 1 or -1 (as a number or its text), anything else none.
int DirectionOf(const Rows& rows) {
  const std::string text = rows.Text("NBA008");
  return text == "1" ? 1 : text == "-1" ? -1 : 0;
}

}  // namespace

int BalanceSide(host::Decimal balance, int direction) {
  // Without a direction the sign decides, and zero stands on the debit side.
  if (direction == 1 || direction == -1) return direction;
  return balance.Sign() < 0 ? -1 : 1;
}

DebitCredit BalanceColumns(host::Decimal balance, int direction) {
  // A balance of -30 becomes debit -30 for direction 1, and credit 30 for direction -1 or 0. Debit
  // less credit is -30 each time, so the choice of side can't unbalance the totals.
  if (BalanceSide(balance, direction) == 1) return {balance, 0};
  return {0, -balance};
}

TrialColumns& TrialColumns::operator+=(const TrialColumns& other) {
  yearOpening += other.yearOpening;
  opening += other.opening;
  period += other.period;
  yearToDate += other.yearToDate;
  closing += other.closing;
  return *this;
}

bool TrialColumns::Balanced() const {
  for (const DebitCredit* pair : {&yearOpening, &opening, &period, &yearToDate, &closing})
    if (pair->debit != pair->credit) return false;
  return true;
}

TrialColumns ColumnsOf(const AccountBalance& account) {
  return {BalanceColumns(account.yearOpening, account.direction),
          BalanceColumns(account.opening, account.direction), account.period, account.yearToDate,
          BalanceColumns(account.Closing(), account.direction)};
}

TrialBalance ReadTrialBalance(host::Gateway& gateway, const Period& period,
                              const std::string& accountPrefix) {
  const bool filtered = !accountPrefix.empty();
  const std::string pattern = host::StemLikePattern(accountPrefix);

  // The chart, for names and directions. LIKE may ignore case: the prefix is compared here
  // again, exactly, so that every database lists the same accounts.
  struct ChartAccount {
    std::string name;
    int direction = 0;
  };
  std::map<std::string, ChartAccount> chart;
  std::string select = sql::kSelectTrialAccounts;
  host::ParamRow values;
  if (filtered) {
    select += sql::kFilterTrialAccounts;
    values.push_back(pattern);
  }
  Rows accountRows(gateway.query(select, values));
  while (accountRows.Next())
    chart[accountRows.Text("NBA001")] = {accountRows.Text("NBA004"), DirectionOf(accountRows)};

  select = sql::kSelectTrialAmounts;
  // Bound by position: the year serves both :BEFORE and :NFA002. The prefix pattern must come
  // last, as its condition is appended last.
  values = {period.year, period.year, period.period};
  if (filtered) {
    select += sql::kFilterTrialAmounts;
    values.push_back(pattern);
  }
  select += sql::kGroupTrialAmounts;
  std::map<std::string, AccountBalance> accounts;
  Rows rows(gateway.query(select, values));
  while (rows.Next()) {
    const std::string code = rows.Text("NFA001");
    if (!StartsWith(code, accountPrefix)) continue;
    // An account has a row for each year and period; only its first fills in the code, name and
    // direction.
    auto [it, added] = accounts.try_emplace(code);
    AccountBalance& account = it->second;
    if (added) {
      const auto known = chart.find(code);
      account.code = code;
      if (known != chart.end()) {
        account.name = known->second.name;
        account.direction = known->second.direction;
      }
    }
    const DebitCredit amounts{rows.Money("DEBIT").value_or(0), rows.Money("CREDIT").value_or(0)};
    const host::Decimal net = amounts.debit - amounts.credit;
    // The query admits no later year, so a different year is an earlier one and counts in both
    // openings. With 100 net from earlier years, debit 50 in period 01 and credit 20 in the
    // requested 02, the year opens at 100, the period at 150, and the closing is 130.
    if (rows.Text("NFA002") != period.year) {
      account.yearOpening += net;
      account.opening += net;
      continue;
    }
    account.yearToDate += amounts;
    if (rows.Text("NFA003") == period.period)
      account.period += amounts;
    else
      account.opening += net;
  }

  TrialBalance balance{period, accountPrefix, {}, {}};
  // The map's order puts the accounts in order of code. The columns are taken before the account
  // is moved away.
  for (auto& [code, account] : accounts) {
    balance.totals += ColumnsOf(account);
    balance.accounts.push_back(std::move(account));
  }
  return balance;
}

}  // namespace ledger
