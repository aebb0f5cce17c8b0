#pragma once
// A voucher is named by its type and number, printed "01-20041200000003".
#include <string>
#include <vector>

#include "host/Export.h"

namespace ledger {

struct VoucherKey {
  std::string type;
  std::string number;
  std::string ToString() const { return type + "-" + number; }
  friend bool operator==(const VoucherKey&, const VoucherKey&) = default;
};

// The voucher that one argument ("TYPE-NO", split at its first '-') or two ("TYPE", "NO") name.
// Raises HostError for anything else.
VOLHOST_API VoucherKey VoucherKeyOf(const std::vector<std::string>& arguments);

}  // namespace ledger
