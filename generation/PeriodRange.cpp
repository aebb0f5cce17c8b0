/*
 * Turns a transfer-month text or a voucher date into the first and last period key of its year to
 * date. Transfer-month texts are cut by character, because the separator may take several bytes;
 * voucher dates are cut by byte offset.
 */
#include "generation/PeriodRange.h"

namespace volda28 {

namespace {

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of the 0-based character `index`, or text.size() beyond the end.
std::size_t OffsetOfCharacter(const std::string& text, std::size_t index) {
  std::size_t offset = 0;
  for (std::size_t seen = 0; offset < text.size() && seen < index; ++seen) {
    // Steps over a lead byte, then over its continuation bytes: in "2024年05" index 5 gives offset
    // 7.
    ++offset;
    while (offset < text.size() && IsContinuationByte(static_cast<unsigned char>(text[offset])))
      ++offset;
  }
  return offset;
}

}  // namespace

std::string CharactersAt(const std::string& text, std::size_t start, std::size_t count) {
  if (start == 0 || count == 0) return {};
  std::size_t from = OffsetOfCharacter(text, start - 1);
  std::size_t to = from;
  for (std::size_t taken = 0; to < text.size() && taken < count; ++taken) {
    ++to;
    while (to < text.size() && IsContinuationByte(static_cast<unsigned char>(text[to]))) ++to;
  }
  return text.substr(from, to - from);
}

bool ReadsByPosition(const std::string& transferMonth) {
  if (!CharactersAt(transferMonth, 8, 1).empty()) return false;
  const std::string separator = CharactersAt(transferMonth, 5, 1);
  // A text too short for a fifth character also passes. "202405" fails: its fifth character is
  // '0', and characters 6 and 7 would give the month "5".
  return !(separator.size() == 1 && separator[0] >= '0' && separator[0] <= '9');
}

PeriodRange PeriodRangeOf(const std::string& transferMonth) {
  const std::string year = CharactersAt(transferMonth, 1, 4);
  return {year + "01", year + CharactersAt(transferMonth, 6, 2)};
}

namespace {

std::string MonthOfDate(const std::string& voucherDate) {
  // substr throws when its start lies past the end, so a shorter date gives an empty month
  // instead.
  return voucherDate.size() > 4 ? voucherDate.substr(4, 2) : std::string();
}

}  // namespace

std::string TransferMonthOfDate(const std::string& voucherDate, const std::string& separator) {
  return voucherDate.substr(0, 4) + separator + MonthOfDate(voucherDate);
}

PeriodRange PeriodRangeOfDate(const std::string& voucherDate) {
  const std::string year = voucherDate.substr(0, 4);
  return {year + "01", year + MonthOfDate(voucherDate)};
}

}  // namespace volda28
