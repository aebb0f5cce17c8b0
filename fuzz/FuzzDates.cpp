// The date, number and period helpers on any text: dates come out as dates or raise a clear
// error, rounding is stable, and the period range comes from the text's own characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "generation/PeriodRange.h"
#include "host/Errors.h"
#include "host/Helpers.h"

namespace {

// Reads values off the front of the fuzzer's bytes; each Take moves on, so the order of the calls
// fixes the input's layout.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  template <class T>
  T Take() {
    T value{};
    // When fewer bytes are left than T needs, the rest of the value stays zero, so short inputs
    // still run.
    const std::size_t n = std::min(size, sizeof(T));
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
  }
  std::string Rest() { return std::string(reinterpret_cast<const char*>(data), size); }
};

void Dates(const std::string& date, int days, int mode) {
  const bool valid = host::IsCalendarDate(date);
  try {
    const std::string result = host::GetAfterNDays(date, days, mode);
    if (!valid || !host::IsCalendarDate(result)) __builtin_trap();
    // The check above has already trapped on a result that is no date, so the day can be read at
    // offset 6.
    if (mode == 1 && result.compare(6, 2, "01") != 0) __builtin_trap();
    if (days == 0 && mode == 0 && result != date) __builtin_trap();
    if (days == 0 && result.compare(0, 6, date, 0, 6) != 0) __builtin_trap();
  } catch (const host::HostError&) {
    // An error is allowed for a bad date, mode 3 or a nonzero day count, but not otherwise.
    if (valid && mode >= 0 && mode <= 2 && days == 0) __builtin_trap();
  }
}

void Numbers(const std::string& text, int decimals, double value) {
  int whole = 0;
  if (host::TryParseInt(text, whole) && host::ParseIntOr(std::to_string(whole), whole + 1) != whole)
    __builtin_trap();
  // The remainder keeps its sign, so decimals runs from -39 to 39: -45 becomes -5.
  decimals %= 40;
  try {
    const std::string rounded = host::RoundDecimalText(text, decimals);
    if (host::RoundDecimalText(rounded, decimals) != rounded) __builtin_trap();
  } catch (const host::HostError&) {
  }
  const double once = host::FourOutFiveIn(value, decimals);
  const double twice = host::FourOutFiveIn(once, decimals);
  if (once == once && twice != once) __builtin_trap();  // NaN stays NaN
}

// Nothing is caught here: an exception on any text ends the run as a failure.
void Periods(const std::string& month) {
  const volda28::PeriodRange range = volda28::PeriodRangeOf(month);
  if (range.first.size() < 2 || range.first.compare(range.first.size() - 2, 2, "01") != 0)
    __builtin_trap();
  // What precedes the "01" must open both the month text and range.last: "200401" leaves "2004".
  const std::string year = range.first.substr(0, range.first.size() - 2);
  if (month.compare(0, year.size(), year) != 0) __builtin_trap();
  if (range.last.compare(0, year.size(), year) != 0) __builtin_trap();
  volda28::ReadsByPosition(month);
  for (std::size_t start = 0; start < 10; ++start) {
    // A start past the end may give an empty part, which find accepts.
    const std::string part = volda28::CharactersAt(month, start, 3);
    if (month.find(part) == std::string::npos) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input{data, size};
  const int days = input.Take<int>();
  // Mode 3 is included to reach the refusal path in Dates.
  const int mode = input.Take<std::uint8_t>() % 4;
  const double value = input.Take<double>();
  const std::string text = input.Rest();
  Dates(text, days, mode);
  Numbers(text, days, value);
  Periods(text);
  return 0;
}
