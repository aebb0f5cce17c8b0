#pragma once
// The next voucher number of a voucher type, from the ledger: the type's numbering mode and
// prefix, and the highest number under the stem.
#include <string>

#include "host/TurDECoder.h"

namespace volda28 {

struct Numbering {
  bool found = false;  // whether the ledger holds the type
  std::string mode;    // NUA006, as the ledger holds it
  std::string prefix;  // NUA007
};

// The numbering of voucher type `type`.
Numbering ReadNumbering(host::TurDECoder& decoder, const std::string& type);

// A number of a voucher type's series: the stem, the number, and the number column's data size.
struct SeriesNumber {
  std::string stem;
  std::string number;
  int dataSize = 0;
};

// The highest number of `type` in `numberColumn` of `tableName` under the stem that `mode`
// makes of `prefix` and `voucherDate` (today when empty), plus one.
SeriesNumber NextNumberInSeries(host::TurDECoder& decoder, const std::string& tableName,
                                const std::string& numberColumn, const std::string& mode,
                                const std::string& prefix, const std::string& voucherDate,
                                const std::string& voucherType);

// The number of NextNumberInSeries.
std::string NextVoucherNumberOf(host::TurDECoder& decoder, const std::string& tableName,
                                const std::string& numberColumn, const std::string& mode,
                                const std::string& prefix, const std::string& voucherDate,
                                const std::string& voucherType);

}  // namespace volda28
