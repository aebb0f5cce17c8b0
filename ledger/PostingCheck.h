#pragma once
// The checks before posting. The vouchers are read with their lines in one query, in the order
// of their keys, and each is checked on its own as its lines come, so that a posting names
// every voucher it refuses, and why, before it writes anything. A voucher passes when:
// - its date is a calendar date in an open accounting period (ledger/OpenPeriod);
// - it has lines, each with a direction of 1 or -1, an account of the chart of accounts and a
//   value in NDB009, NDB010 and NDB014;
// - the local amounts of its debit lines add up to those of its credit lines, exactly;
// - its header's totals are those of its lines: NDA007 the debits, NDA008 the credits.
// What a voucher that passes adds to the balance rows goes to a BalancePosting. Unposting checks
// a posted voucher the same way: lines that posting would refuse now cannot be what it took in.
#include <string>
#include <vector>

#include "host/Decimal.h"
#include "host/Gateway.h"
#include "ledger/PostingBalances.h"
#include "ledger/PostingProgress.h"
#include "ledger/VoucherKey.h"

namespace ledger {

struct CheckedVoucher {
  VoucherKey key;
  std::string date;
  std::string periodKey;  // "YYYYMM" of the balance rows it goes to
  int lines = 0;
  host::Decimal total;  // debits, equal to credits
};

struct VoucherChecks {
  std::vector<CheckedVoucher> passed;  // by date, type and number
  std::vector<std::string> refusals;   // one sentence for each voucher refused, in that order
  std::vector<VoucherKey> postedAlready;
  std::vector<VoucherKey> notPosted;  // when posted vouchers were asked for
};

// The voucher `key`; a missing one is refused, a posted one is named in postedAlready.
VoucherChecks CheckVoucher(host::Gateway& gateway, const VoucherKey& key, BalancePosting& balances,
                           PostingProgress* progress);

// The posted voucher `key`, for unposting it; a missing one is refused, an unposted one is
// named in notPosted.
VoucherChecks CheckPostedVoucher(host::Gateway& gateway, const VoucherKey& key,
                                 BalancePosting& balances, PostingProgress* progress);

// Every unposted voucher dated from `first` to `last` ("YYYYMMDD").
VoucherChecks CheckUnpostedVouchers(host::Gateway& gateway, const std::string& first,
                                    const std::string& last, BalancePosting& balances,
                                    PostingProgress* progress);

}  // namespace ledger
