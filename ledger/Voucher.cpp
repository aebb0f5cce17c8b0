/*
 * Reads a voucher's header and its lines by type and number, in two independent queries. A missing
 * header throws, while a voucher without lines, or one that doesn't exist, gives an empty list.
 */
#include "ledger/Voucher.h"

#include "host/Errors.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"

namespace ledger {

VoucherHeader ReadVoucherHeader(host::Gateway& gateway, const VoucherKey& key) {
  Rows rows(gateway.query(sql::kSelectHeader, {key.type, key.number}));
  if (!rows.Next()) throw host::HostError("Voucher " + key.ToString() + " not found");
  // Only an exact "T" counts as posted; NULL reads as empty text and so as unposted.
  return {key, rows.Text("NDA003"), rows.Text("NDA009"), rows.Text("NDA011") == "T"};
}

std::vector<VoucherLine> ReadVoucherLines(host::Gateway& gateway, const VoucherKey& key) {
  std::vector<VoucherLine> lines;
  Rows rows(gateway.query(sql::kSelectLines, {key.type, key.number}));
  while (rows.Next()) {
    VoucherLine line;
    line.line = rows.Text("NDB003");
    line.summary = rows.Text("NDB004");
    line.account = rows.Text("NDB005");
    line.direction = rows.Integer("NDB006");
    line.currency = rows.Text("NDB007");
    // Amounts and quantity stay optional, so NULL remains distinct from zero; a NULL direction
    // reads as 0.
    line.foreign = rows.Money("NDB009");
    line.local = rows.Money("NDB010");
    line.quantity = rows.Number("NDB014");
    line.department = rows.Text("NDB011");
    line.customer = rows.Text("NDB012");
    line.supplier = rows.Text("NDB013");
    line.project = rows.Text("NDB016");
    line.employee = rows.Text("NDB027");
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace ledger
