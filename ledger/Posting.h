#pragma once
// Posting (记账): every line of a voucher is added to the balance row (KJSNFA) of the voucher's
// period with the same account, currency and five auxiliary codes, created where there is
// none: a debit line to NFA011 (local amount), NFA015 (amount in its currency) and NFA017
// (quantity), a credit line to NFA012, NFA016 and NFA018. The header is then marked posted
// (NDA011 = "T"), with the poster and the date where the ledger has the columns NDA901 and
// NDA902. Every voucher is checked (ledger/PostingCheck.h) and every balance row decided
// (ledger/PostingBalances.h) before the first write; all of it runs in one transaction. What
// cannot be posted is refused with RefusedError, which names every voucher refused and why,
// and nothing is written.
#include <string>
#include <vector>

#include "host/Decimal.h"
#include "host/Export.h"
#include "host/Gateway.h"
#include "ledger/PostingProgress.h"
#include "ledger/VoucherKey.h"

namespace ledger {

struct PostingContext {
  std::string poster;  // id of the user who posts
  std::string date;    // the day of posting, "YYYYMMDD"
};

struct PostedVoucher {
  VoucherKey key;
  std::string periodKey;  // "YYYYMM" of the balance rows it went to
  int lines = 0;
  host::Decimal total;  // debits, equal to credits
};

struct PostingResult {
  std::vector<PostedVoucher> posted;  // in date order
  int rowsUpdated = 0;                // balance rows, over all the vouchers posted
  int rowsCreated = 0;                // balance rows that were not there before
  // Posted before: the voucher asked for (nothing is written then), or with a period, the
  // number of its vouchers that were.
  bool alreadyPosted = false;
  int postedBefore = 0;
};

VOLHOST_API PostingResult PostVoucher(host::Gateway& gateway, const VoucherKey& key,
                                      const PostingContext& context,
                                      PostingProgress* progress = nullptr);

// Every unposted voucher dated within the period "YYYYMM", in date order, in one transaction:
// one that cannot be posted leaves them all unposted. None to post is no error.
VOLHOST_API PostingResult PostPeriod(host::Gateway& gateway, const std::string& periodKey,
                                     const PostingContext& context,
                                     PostingProgress* progress = nullptr);

}  // namespace ledger
