#pragma once
// One voucher as the host's commands read it: its header (KJSNDA) and its lines (KJSNDB).
#include <optional>
#include <string>
#include <vector>

#include "host/Decimal.h"
#include "host/Export.h"
#include "host/Gateway.h"
#include "ledger/VoucherKey.h"

namespace ledger {

struct VoucherHeader {
  VoucherKey key;
  std::string date;   // NDA003
  std::string maker;  // NDA009
  bool posted = false;
};

struct VoucherLine {
  std::string line;     // NDB003
  std::string summary;  // NDB004
  std::string account;  // NDB005
  std::int64_t direction = 0;
  std::string currency;                                           // NDB007
  std::optional<host::Decimal> foreign;                           // NDB009; nothing for NULL
  std::optional<host::Decimal> local;                             // NDB010
  std::optional<double> quantity;                                 // NDB014
  std::string department, customer, supplier, project, employee;  // NDB011 12 13 16 27
};

// The header; raises HostError "Voucher 01-… not found" when the ledger has none.
VOLHOST_API VoucherHeader ReadVoucherHeader(host::Gateway& gateway, const VoucherKey& key);

// The lines in line order; codes that are NULL read as empty.
VOLHOST_API std::vector<VoucherLine> ReadVoucherLines(host::Gateway& gateway,
                                                      const VoucherKey& key);

}  // namespace ledger
