/*
 * Lists the carry-forward vouchers of a period and gives vouchers their confirmation record. The
 * keys from the listing can go straight into the confirming step, which reads each voucher's
 * header and stores a record where none is found. The table must exist before that step's
 * transaction opens.
 */
#include "ledger/Confirming.h"

#include "data/Names.h"
#include "host/Errors.h"
#include "host/Transaction.h"
#include "ledger/HostTables.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"
#include "ledger/Voucher.h"

namespace ledger {

std::vector<VoucherKey> CarryForwardVouchers(host::Gateway& gateway, const Period& period) {
  Rows rows(gateway.query(sql::kSelectCarryForwardsInRange,
                          {period.first, period.last, std::string(data::kSummary)}));
  std::vector<VoucherKey> keys;
  while (rows.Next()) keys.push_back({rows.Text("NDA001"), rows.Text("NDA002")});
  return keys;
}

std::vector<ConfirmedVoucher> ConfirmVouchers(host::Gateway& gateway,
                                              const std::vector<VoucherKey>& keys,
                                              const std::string& user,
                                              const std::string& confirmedAt) {
  // A ledger that another tool made gets the table here, before the confirmations' transaction.
  AddHostTableIfMissing(gateway, HostTable::Confirmations);
  host::Transaction transaction(gateway);
  std::vector<ConfirmedVoucher> confirmed;
  for (const VoucherKey& key : keys) {
    // The type and number, in this order, are the names under which the record is both looked up
    // and stored.
    const host::TextList names{key.type, key.number};
    const VoucherHeader header = ReadVoucherHeader(gateway, key);
    // A key listed twice finds on its second turn the record stored on its first.
    auto earlier = runtime::ReadConfirmation(gateway, names);
    if (!earlier)
      runtime::StoreConfirmation(gateway, {header.date, user, data::kConfirmModule, ""}, names,
                                 confirmedAt);
    confirmed.push_back({key, std::move(earlier)});
  }
  transaction.Commit();
  return confirmed;
}

}  // namespace ledger
