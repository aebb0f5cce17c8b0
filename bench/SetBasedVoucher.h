#pragma once
// The carry-forward vouchers written by a few set-based statements, as a yardstick for the
// plug-in's generation: the balance rows once into a temporary table, the headers with their
// totals, and every voucher line (P&L lines and merged counter-lines, numbered debit lines
// first) in one INSERT ... SELECT, all in one transaction. As the plug-in does, every 499
// balance rows in the balance query's order make one voucher. The line rules are those of an
// unattended run (the direction from the account's normal balance).
#include <string>
#include <vector>

namespace bench {

struct SetBasedVoucher {
  std::string type;
  std::vector<std::string> numbers;  // one after another
  int lines = 0;                     // of all of them
};

// Writes the vouchers for the period keys `first` to `last` dated `date`. `balanceSql` is the
// SQLite text of the balance query with its two keys as ?1 and ?2; `exactSumModule` the SQLite
// extension with the exact sums.
SetBasedVoucher WriteSetBasedVoucher(const std::string& ledger, const std::string& balanceSql,
                                     const std::string& first, const std::string& last,
                                     const std::string& date, const std::string& exactSumModule);

// The lines of a voucher as comparable texts (line numbers and voucher number left out, since
// lines of equal direction and account may come in any order), sorted; and its two totals.
std::vector<std::string> VoucherContent(const std::string& ledger, const std::string& type,
                                        const std::string& number);

// The highest voucher number of a type, empty when there is none.
std::string LastVoucherNumber(const std::string& ledger, const std::string& type);

// The voucher numbers of a type above `after` (every one when it is empty), in order.
std::vector<std::string> VoucherNumbersAfter(const std::string& ledger, const std::string& type,
                                             const std::string& after);

// Removes the vouchers of a type above `after`, their lines and confirmations, so that the
// ledger is as it was before they were posted.
void RemoveVouchersAfter(const std::string& ledger, const std::string& type,
                         const std::string& after);

}  // namespace bench
