/*
 * Works out the next number in a voucher type's series. The type's mode and prefix with the date
 * give a stem, the number column's width gives the digits left, and the highest running number
 * under that stem is raised by one. It only reads: the number is taken once the caller inserts a
 * voucher with it.
 */
#include "ledger/Numbering.h"

#include <charconv>

#include "host/Errors.h"
#include "host/VoucherNumber.h"
#include "ledger/Periods.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"

namespace ledger {

namespace {

// The width of KJSNDA.NDA002 when the driver reports none.
constexpr int kNumberColumnWidth = 14;

int NumberingMode(const std::string& type, const std::string& text) {
  int mode = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), mode);
  // from_chars stops at the first character that does not fit, so the end is compared too: "2x" is
  // refused, not read as 2.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw host::HostError("Voucher type " + type + " has the numbering mode '" + text +
                          "', not a whole number (KJSNUA.NUA006)");
  return mode;
}

int NumberColumnWidth(host::Gateway& gateway) {
  auto cursor = gateway.query(sql::kSelectNumberColumn);
  const int dataSize = cursor->fields().empty() ? 0 : cursor->fields()[0].dataSize;
  // A reported size of 15 gives 14 characters; 0 or 1 falls back to the default.
  return dataSize > 1 ? dataSize - 1 : kNumberColumnWidth;
}

}  // namespace

std::string NumberStem(int mode, const std::string& prefix, const std::string& date) {
  return host::VoucherNumberStem(static_cast<host::NumberingMode>(mode), prefix, date);
}

std::string NextFreeVoucherNumber(host::Gateway& gateway, const std::string& type,
                                  const std::string& date) {
  Rows numbering(gateway.query(sql::kSelectNumbering, {type}));
  if (!numbering.Next())
    throw host::HostError("Voucher type " + type +
                          " is not in the ledger's voucher types (KJSNUA)");
  const int mode = NumberingMode(type, numbering.Text("NUA006"));
  const std::string stem = NumberStem(mode, numbering.Text("NUA007"), date);
  const int width = NumberColumnWidth(gateway) - static_cast<int>(stem.size());
  if (width <= 0)
    throw host::HostError("The number stem " + stem + " of voucher type " + type +
                          " leaves no room for a running number");

  long long highest = 0;
  Rows numbers(gateway.query(sql::kSelectNumbersUnderStem, {type, host::StemLikePattern(stem)}));
  while (numbers.Next()) {
    const std::string number = numbers.Text("NDA002");
    // The smaller length keeps substr from throwing when a number is shorter than the stem.
    const std::string tail = number.substr(std::min(stem.size(), number.size()));
    if (number.compare(0, stem.size(), stem) != 0 || !IsDigits(tail, width)) continue;
    highest = std::max(highest, std::stoll(tail));
  }
  std::string running = std::to_string(highest + 1);
  // With two digits left, 99 is followed by 100, which no longer fits.
  if (static_cast<int>(running.size()) > width)
    throw host::HostError("The series " + type + "-" + stem + " has no free number left");
  // With stem "202403" and a column of 14, eight digits remain: after 41 comes "20240300000042".
  return stem + std::string(width - running.size(), '0') + running;
}

}  // namespace ledger
