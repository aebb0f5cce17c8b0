#include "ledger/VoucherKey.h"

#include "host/Errors.h"

namespace ledger {

VoucherKey VoucherKeyOf(const std::vector<std::string>& arguments) {
  VoucherKey key;
  if (arguments.size() == 2) {
    key = {arguments[0], arguments[1]};
  } else if (arguments.size() == 1) {
    const std::size_t dash = arguments[0].find('-');
    if (dash == std::string::npos)
      throw host::HostError("'" + arguments[0] + "' names no voucher: give TYPE-NO or TYPE NO");
    key = {arguments[0].substr(0, dash), arguments[0].substr(dash + 1)};
  } else {
    throw host::HostError("a voucher is TYPE-NO or TYPE NO");
  }
  if (key.type.empty() || key.number.empty())
    throw host::HostError("'" + key.ToString() +
                          "' names no voucher: the type and the number "
                          "must not be empty");
  return key;
}

}  // namespace ledger
