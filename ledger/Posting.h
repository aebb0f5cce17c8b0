#pragma once
// Posting (记账): every line of a voucher is added to the balance row (KJSNFA) of the voucher's
// period with the same account, currency and five auxiliary codes, created where there is
// none: a debit line to NFA011 (local amount), NFA015 (amount in its currency) and NFA017
// (quantity), a credit line to NFA012, NFA016 and NFA018. The header is then marked posted
// (NDA011 = "T"), with the poster and the date where the ledger has the columns NDA901 and
// NDA902. All of it in one transaction; a voucher that cannot be posted is refused with
// HostError and nothing is written.
#include <string>
#include <vector>

#include "host/Decimal.h"
#include "host/Export.h"
#include "host/Gateway.h"
#include "ledger/Periods.h"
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
  int rowsCreated = 0;  // balance rows that were not there before
  int rowsUpdated = 0;
};

VOLHOST_API PostedVoucher PostVoucher(host::Gateway& gateway, const VoucherKey& key,
                                      const PostingContext& context);

// Every unposted voucher dated within the period "YYYYMM", in date order, in one transaction:
// one that cannot be posted leaves them all unposted. None to post is no error.
VOLHOST_API std::vector<PostedVoucher> PostPeriod(host::Gateway& gateway,
                                                  const std::string& periodKey,
                                                  const PostingContext& context);

}  // namespace ledger
