/*
 * Turns the arguments of a command into a VoucherKey: one argument is cut at a dash, two are taken
 * as they stand. Both forms then pass the same checks, first that neither part is empty, then that
 * each fits its width. Every failure is a HostError raised before a key is returned.
 */
#include "ledger/VoucherKey.h"

#include "data/Names.h"
#include "host/Errors.h"

namespace ledger {

namespace {

// The width is counted in bytes, not characters, so a multibyte character uses up several.
void CheckWidth(const std::string& part, int bytes, const char* what, const VoucherKey& key) {
  if (part.size() > static_cast<std::size_t>(bytes))
    throw host::HostError("'" + key.ToString() + "' names no voucher: its " + what + " '" + part +
                          "' is longer than " + std::to_string(bytes) + " bytes");
}

}  // namespace

VoucherKey VoucherKeyOf(const std::vector<std::string>& arguments) {
  VoucherKey key;
  if (arguments.size() == 2) {
    // TYPE NO: a type code and a number. Two keys (A-1 B-2) are two vouchers, not one.
    if (arguments[0].find('-') != std::string::npos)
      throw host::HostError("'" + arguments[0] + "' and '" + arguments[1] +
                            "' are two vouchers: give one, TYPE-NO or TYPE NO");
    key = {arguments[0], arguments[1]};
  } else if (arguments.size() == 1) {
    const std::size_t dash = arguments[0].find('-');
    if (dash == std::string::npos)
      throw host::HostError("'" + arguments[0] + "' names no voucher: give TYPE-NO or TYPE NO");
    // Later dashes stay in the number: "01-2004-3" gives "01" and "2004-3". "01-" gives an empty
    // number, which is refused below.
    key = {arguments[0].substr(0, dash), arguments[0].substr(dash + 1)};
  } else {
    throw host::HostError("a voucher is TYPE-NO or TYPE NO");
  }
  if (key.type.empty() || key.number.empty())
    throw host::HostError("'" + key.ToString() +
                          "' names no voucher: the type and the number "
                          "must not be empty");
  CheckWidth(key.type, data::kVoucherTypeBytes, "type", key);
  CheckWidth(key.number, data::kVoucherNumberBytes, "number", key);
  return key;
}

}  // namespace ledger
