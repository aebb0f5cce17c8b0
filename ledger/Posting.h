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
  bool notPosted = false;  // unposting: the voucher was not posted; nothing is written
};

VOLHOST_API PostingResult PostVoucher(host::Gateway& gateway, const VoucherKey& key,
                                      const PostingContext& context,
                                      PostingProgress* progress = nullptr);

// Unposting (反记账): the posted voucher's lines are taken out of the balance rows that posting
// put them in, which return to the amounts they had (a row that posting made stays, at zero),
// and the header is marked unposted (NDA011 = "F", NDA901 and NDA902 emptied where the ledger
// has them), in one transaction. The voucher's date must lie in an open period and its lines
// pass posting's checks; a voucher that has a reversal (ledger/Corrections.h) is refused, as
// are rows that no longer hold what posting put in: RefusedError, and nothing is written. The
// voucher unposted is in `posted`; one that is not posted gives notPosted.
VOLHOST_API PostingResult UnpostVoucher(host::Gateway& gateway, const VoucherKey& key,
                                        PostingProgress* progress = nullptr);

// Every unposted voucher dated within the period "YYYYMM", in date order, in one transaction:
// one that cannot be posted leaves them all unposted. None to post is no error.
VOLHOST_API PostingResult PostPeriod(host::Gateway& gateway, const std::string& periodKey,
                                     const PostingContext& context,
                                     PostingProgress* progress = nullptr);

}  // namespace ledger
