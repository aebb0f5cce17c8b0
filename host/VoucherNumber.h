#pragma once
// Voucher numbers, for the plug-in and the host alike: a stem made by the voucher type's numbering
// mode from the voucher date and prefix, followed by a zero-filled running number that fills the
// number column.
#include <string>

#include "host/Export.h"

namespace host {

// How a voucher type (NUA006) numbers its vouchers: the stem that comes before the running
// number. Codes that name none of these (1, or 8 and up) number by the whole date.
enum class NumberingMode : int {
  kByDate = 1,         // "YYYYMMDD"
  kByMonth = 2,        // "YYYYMM"
  kByYear = 3,         // "YYYY"
  kPrefixByDate = 4,   // prefix + "YYYYMMDD"
  kPrefixByMonth = 5,  // prefix + "YYYYMM"
  kPrefixByYear = 6,   // prefix + "YYYY"
  kManual = 7,         // numbered by hand; the stem is the whole date
};

// The numbering mode of a voucher type (NUA006); raises HostError when the text is not a whole
// number (the empty text included).
VOLHOST_API NumberingMode ParseNumberingMode(const std::string& modeText);

// The stem of a voucher number under `mode` for the voucher date and the type's prefix.
VOLHOST_API std::string VoucherNumberStem(NumberingMode mode, const std::string& prefix,
                                          const std::string& date);

// The LIKE pattern of every number under `stem`: the stem with \ % _ [ escaped by \ (the
// statement declares escape '\'), followed by "%".
VOLHOST_API std::string StemLikePattern(const std::string& stem);

// The number after `highest` (the highest number under `stem`, empty when there is none) for
// a column whose text data size is `dataSize` (declared length + 1). The tail after the stem
// that does not read as a 32-bit whole number counts as 0. Raises HostError, naming the number
// and the column's width, when the stem leaves no room or the next running number does not fit.
VOLHOST_API std::string NextVoucherNumber(const std::string& stem, const std::string& highest,
                                          int dataSize, const std::string& columnName);

}  // namespace host
