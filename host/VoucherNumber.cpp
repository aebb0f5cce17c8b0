/*
 * Works out voucher numbers from text alone, with no state and no database access. The stem made
 * from mode, prefix and date feeds both the search pattern and the next number. The caller finds
 * the highest number between those two steps and must pass the same stem to both, because its
 * length decides where the running part begins.
 */
#include "host/VoucherNumber.h"

#include <cstdint>

#include "host/Errors.h"
#include "host/Helpers.h"

namespace host {

NumberingMode ParseNumberingMode(const std::string& modeText) {
  int mode = 0;
  if (!TryParseInt(modeText, mode))
    throw HostError("Voucher type has no valid numbering mode: '" + modeText + "'");
  // A code outside the enum, such as 9, is kept as it is; VoucherNumberStem then leaves its switch
  // and uses the whole date.
  return static_cast<NumberingMode>(mode);
}

std::string VoucherNumberStem(NumberingMode mode, const std::string& prefix,
                              const std::string& date) {
  switch (mode) {
    case NumberingMode::kByMonth:
      return date.substr(0, 6);
    case NumberingMode::kByYear:
      return date.substr(0, 4);
    case NumberingMode::kPrefixByDate:
      return prefix + date;
    case NumberingMode::kPrefixByMonth:
      return prefix + date.substr(0, 6);
    case NumberingMode::kPrefixByYear:
      return prefix + date.substr(0, 4);
    case NumberingMode::kByDate:
    case NumberingMode::kManual:
      break;
  }
  return date;
}

std::string StemLikePattern(const std::string& stem) {
  std::string pattern;
  pattern.reserve(stem.size() + 2);
  for (char c : stem) {
    if (c == '\\' || c == '%' || c == '_' || c == '[') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

std::string NextVoucherNumber(const std::string& stem, const std::string& highest, int dataSize,
                              const std::string& columnName) {
  // With dataSize 12 the stem 20240105 leaves 3 digits: highest 20240105007 gives tail 7 and the
  // result 20240105008.
  const int columnWidth = dataSize - 1;
  const int width = columnWidth - static_cast<int>(stem.size());
  if (width <= 0)
    throw HostError("The voucher number stem '" + stem + "' leaves no room for a running " +
                    "number in " + columnName + " (" + std::to_string(columnWidth) +
                    " characters)");

  int tail = 0;
  if (highest.size() > stem.size() && !TryParseInt(highest.substr(stem.size()), tail)) tail = 0;
  // 64 bits, so that a tail of 2147483647 can still go up by one.
  const std::int64_t next = static_cast<std::int64_t>(tail) + 1;

  // "%.*d": at least `width` digits, zeros filling on the left, a sign in front.
  std::string digits = std::to_string(next < 0 ? -next : next);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  if (next < 0) digits.insert(0, "-");
  const std::string number = stem + digits;
  // Filling only lengthens: after 999 in 3 places, 1000 is one too long and is refused, not cut.
  if (static_cast<int>(number.size()) > columnWidth)
    throw HostError("The next voucher number " + number + " does not fit " + columnName + " (" +
                    std::to_string(columnWidth) + " characters)");
  return number;
}

}  // namespace host
