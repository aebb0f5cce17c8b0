#pragma once
// Voucher numbers: a stem made by the voucher type's numbering mode from the voucher date and
// prefix, followed by a zero-filled running number that fills the number column.
#include <string>

namespace volda28 {

// The numbering mode of a voucher type (NUA006) as a whole number; raises HostError when the
// text is not one (the empty text included).
int ParseNumberingMode(const std::string& modeText);

// Mode 2: "YYYYMM"; 3: "YYYY"; 4, 5, 6: the prefix followed by the whole date, "YYYYMM" or
// "YYYY"; every other mode (manual numbering 7 included): the whole date.
std::string VoucherNumberStem(int mode, const std::string& prefix, const std::string& date);

// The LIKE pattern of every number under `stem`: the stem with \ % _ [ escaped by \ (the
// statement declares escape '\'), followed by "%".
std::string StemLikePattern(const std::string& stem);

// The number after `highest` (the highest number under `stem`, empty when there is none) for
// a column whose text data size is `dataSize` (declared length + 1). The tail after the stem
// that does not read as a 32-bit whole number counts as 0. Raises HostError, naming the number
// and the column's width, when the stem leaves no room or the next running number does not fit.
std::string NextVoucherNumber(const std::string& stem, const std::string& highest, int dataSize,
                              const std::string& columnName);

}  // namespace volda28
