#pragma once
// A synthetic ledger at scale for the carry-forward benchmark: a chart of a few hundred profit
// and loss accounts of both directions, balance-sheet accounts, departments, customers,
// suppliers, employees, projects, a foreign currency and quantities, and for every year one
// KJSNFA row per active account group and period.
#include <cstdint>
#include <string>

namespace bench {

struct LedgerShape {
  std::int64_t rowsPerYear = 10000;  // KJSNFA rows of each year, the closed year's included
  int years = 1;                     // the closed year and the years before it
  int closedYear = 2004;             // carried forward on its 31 December
  int balanceRows = 499;             // groups with a local balance in the closed year
  // Few groups of many rows each: every row of a year in one of `balanceRows` groups of
  // carried-forward accounts, several in a period, all of them with a balance. Otherwise many
  // groups of a few rows each, most of them cleared within the year.
  bool fewGroups = false;
  std::uint64_t seed = 20041231;
};

struct LedgerSummary {
  std::int64_t rows = 0;  // KJSNFA rows written
  std::int64_t closedYearRows = 0;
  std::int64_t groups = 0;  // account groups of the closed year
  int accounts = 0;         // chart of accounts
};

// Creates the ledger at `path` (replacing a file there when `force`) with the ledger schema,
// the system parameters, voucher types and periods of a carry-forward on 31 December of the
// closed year, and the balances of `shape`. The same shape gives the same ledger.
LedgerSummary GenerateLedger(const std::string& path, const LedgerShape& shape, bool force);

// The transfer date of the ledger's carry-forward, "YYYY1231".
std::string TransferDate(const LedgerShape& shape);

}  // namespace bench
