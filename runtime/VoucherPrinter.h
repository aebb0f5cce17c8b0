#pragma once
// The printout of one voucher: header, lines in line order and its confirmation. Numbers have
// fixed decimals, so the same voucher always prints the same bytes.
#include <iosfwd>
#include <string>

#include "host/Export.h"
#include "host/Gateway.h"

namespace runtime {

// Prints voucher `type`-`number`; raises HostError when the ledger has no such voucher.
VOLHOST_API void PrintVoucher(host::Gateway& gateway, const std::string& type,
                              const std::string& number, std::ostream& out);

// The same printout as a text.
VOLHOST_API std::string VoucherText(host::Gateway& gateway, const std::string& type,
                                    const std::string& number);

}  // namespace runtime
