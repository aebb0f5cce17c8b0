#pragma once
// Numbers for the vouchers that the host itself writes (a reversing voucher). They follow the
// numbering modes of the ledger's voucher types (KJSNUA.NUA006): a stem from the date and, in
// modes 4 to 6, the type's prefix, then a zero-filled running number that fills the number
// column. The next number is one above the highest running number of the series; numbers
// whose tail is not all digits (written by hand) are passed over, so a taken number is never
// offered.
#include <string>

#include "host/Export.h"
#include "host/Gateway.h"

namespace ledger {

// Mode 2: "YYYYMM"; 3: "YYYY"; 4, 5, 6: the prefix followed by the whole date, "YYYYMM" or
// "YYYY"; every other mode (manual numbering 7 included): the whole date.
VOLHOST_API std::string NumberStem(int mode, const std::string& prefix, const std::string& date);

// The next free number of voucher type `type` for a voucher dated `date`. Raises HostError
// when the type is not in KJSNUA, its mode is not a whole number, or the series is full.
VOLHOST_API std::string NextFreeVoucherNumber(host::Gateway& gateway, const std::string& type,
                                              const std::string& date);

}  // namespace ledger
