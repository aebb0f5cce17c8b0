#pragma once
// The trial balance (科目余额表) of a period, from the posted balances (KJSNFA) alone: for each
// account its balance at the start of the year and of the period, the debits and credits of
// the period and of the year up to it, and its closing balance; and the totals of them all.
//
// A balance stands on the side of the account's direction (KJSNBA.NBA008), negative when it
// lies on the other side, as an accountant writes it in red; an account without a direction
// (none in the chart, or not 1 or -1) shows it on the side where it lies. Accounts are taken
// one by one, as their own balance rows hold them: the chart has no levels to add
// sub-accounts into their parents.
#include <string>
#include <vector>

#include "host/Decimal.h"
#include "host/Export.h"
#include "host/Gateway.h"
#include "ledger/Periods.h"

namespace ledger {

// A debit and a credit column.
struct DebitCredit {
  host::Decimal debit;
  host::Decimal credit;
  friend bool operator==(const DebitCredit&, const DebitCredit&) = default;
  DebitCredit& operator+=(const DebitCredit& other) {
    debit += other.debit;
    credit += other.credit;
    return *this;
  }
};

struct AccountBalance {
  std::string code;           // NFA001
  std::string name;           // NBA004; empty for an account the chart lacks
  int direction = 0;          // NBA008: 1 debit, -1 credit, 0 none
  host::Decimal yearOpening;  // debits less credits of the years before
  host::Decimal opening;      // ... and of the year's periods before this one
  DebitCredit period;         // the period's NFA011 and NFA012
  DebitCredit yearToDate;     // the same from the year's first period to this one
  host::Decimal Closing() const { return opening + period.debit - period.credit; }
};

// The side on which a balance (debits less credits) of an account of `direction` stands: 1
// debit, -1 credit.
VOLHOST_API int BalanceSide(host::Decimal balance, int direction);
// The balance in the columns of that side, the other one zero.
VOLHOST_API DebitCredit BalanceColumns(host::Decimal balance, int direction);

// The columns of one line of the trial balance, or of its totals.
struct VOLHOST_API TrialColumns {
  DebitCredit yearOpening, opening, period, yearToDate, closing;
  TrialColumns& operator+=(const TrialColumns& other);
  // Whether each debit equals its credit, as the totals of a whole ledger must.
  bool Balanced() const;
};

// The columns of an account: its balances placed by its direction.
VOLHOST_API TrialColumns ColumnsOf(const AccountBalance& account);

struct TrialBalance {
  Period period;
  std::string accountPrefix;  // empty: every account
  // By code: every account that has a balance row up to the period, in the chart or not.
  std::vector<AccountBalance> accounts;
  // The columns of the accounts added up. Those of a part of the accounts (a prefix) need not
  // balance.
  TrialColumns totals;
};

// The trial balance of `period` for the accounts whose code starts with `accountPrefix`
// (empty: all). The year's opening balance is everything the ledger holds before the
// period's year (NFA002); the year runs from its first period to `period` (NFA003). Amounts
// are summed exactly; a NULL amount counts as nothing.
VOLHOST_API TrialBalance ReadTrialBalance(host::Gateway& gateway, const Period& period,
                                          const std::string& accountPrefix = "");

}  // namespace ledger
