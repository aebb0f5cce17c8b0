#pragma once
// The year-to-date period range of a generation, read from the transfer-month text.
#include <string>

namespace volda28 {

// Period keys "YYYYMM" of the balance table, both included.
struct PeriodRange {
  std::string first;
  std::string last;
};

// The transfer month is "YYYY", one separator character and "MM", read by position: the first
// key is the year followed by "01", the last key the year followed by characters 6 and 7.
// Characters the text does not have give nothing, so an empty text gives "01" and "".
PeriodRange PeriodRangeOf(const std::string& transferMonth);

// The transfer month that an unattended run shows for its voucher date "YYYYMMDD": the
// year, the ledger's separator (CAA003), the month.
std::string TransferMonthOfDate(const std::string& voucherDate, const std::string& separator);

// The range of that transfer month whatever one-character separator it has: known before
// the ledger's parameters are read.
PeriodRange PeriodRangeOfDate(const std::string& voucherDate);

// Whether reading by position gives the month the text shows: no more than seven characters
// and no digit where the separator belongs. A separator that is missing or longer than one
// character (CAA003) would move the month and widen or empty the range.
bool ReadsByPosition(const std::string& transferMonth);

// `count` characters of a UTF-8 text from the 1-based character `start`; what lies beyond
// the end gives nothing. A separator such as "年" is one character, not three bytes.
std::string CharactersAt(const std::string& text, std::size_t start, std::size_t count);

}  // namespace volda28
