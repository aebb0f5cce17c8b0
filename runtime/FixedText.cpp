#include "runtime/FixedText.h"

#include <charconv>
#include <cstdint>

#include "host/Decimal.h"
#include "host/Helpers.h"

namespace runtime {

namespace {

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000};

// Writes `units` ten-thousandths, a multiple of 10^(4 - decimals), with `decimals` decimals,
// so that the text ends at `end`; returns where it begins.
char* WriteUnits(char* end, std::int64_t units, int decimals) {
  std::uint64_t magnitude =
      (units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units)) /
      kPowersOfTen[host::Decimal::kScale - decimals];
  char* at = end;
  for (int i = 0; i < decimals; ++i, magnitude /= 10)
    *--at = static_cast<char>('0' + magnitude % 10);
  if (decimals > 0) *--at = '.';
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (units < 0) *--at = '-';
  return at;
}

}  // namespace

FixedText::FixedText(double value, int decimals) {
  // Money read from a NUMERIC(…,4) column, the common case, is rounded as a decimal and its
  // digits written from it: below 10^11 with four places, the rounded double prints them back.
  if (host::Decimal exact; decimals >= 0 && decimals <= host::Decimal::kScale &&
                           host::Decimal::FromExactDouble(value, exact)) {
    char* const end = text_ + sizeof text_;
    begin_ = WriteUnits(end, exact.Round(decimals).units(), decimals);
    size_ = static_cast<std::size_t>(end - begin_);
    return;
  }
  double rounded = host::FourOutFiveIn(value, decimals);
  if (rounded == 0) rounded = 0;  // drops the sign of a negative zero
  begin_ = text_;
  size_ = static_cast<std::size_t>(
      std::to_chars(text_, text_ + sizeof text_, rounded, std::chars_format::fixed, decimals).ptr -
      text_);
}

}  // namespace runtime
