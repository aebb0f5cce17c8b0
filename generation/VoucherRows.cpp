/*
 * Ties each row struct to its column names through a constant table of name and member-pointer
 * pairs, which the matching Named overload hands to host::ToNamedRow together with the row. A new
 * column needs its struct member, its table entry and the array's size changed together. The
 * line-number columns take their text from the formatter at the end.
 */
#include "generation/VoucherRows.h"

#include <array>
#include <charconv>

namespace volda28 {

namespace {

template <class Row>
using C = host::Column<Row>;

// The size is written out by hand: too small a number does not compile, while too large a one
// leaves blank entries at the end.
const std::array<C<HeaderRow>, 20> kHeaderColumns = {{
    {"NDA001", &HeaderRow::NDA001}, {"NDA002", &HeaderRow::NDA002}, {"NDA003", &HeaderRow::NDA003},
    {"NDA004", &HeaderRow::NDA004}, {"NDA005", &HeaderRow::NDA005}, {"NDA006", &HeaderRow::NDA006},
    {"NDA007", &HeaderRow::NDA007}, {"NDA008", &HeaderRow::NDA008}, {"NDA009", &HeaderRow::NDA009},
    {"NDA010", &HeaderRow::NDA010}, {"NDA011", &HeaderRow::NDA011}, {"NDA012", &HeaderRow::NDA012},
    {"NDA013", &HeaderRow::NDA013}, {"NDA014", &HeaderRow::NDA014}, {"NDA015", &HeaderRow::NDA015},
    {"NDA016", &HeaderRow::NDA016}, {"NDA017", &HeaderRow::NDA017}, {"NDA018", &HeaderRow::NDA018},
    {"NDA019", &HeaderRow::NDA019}, {"NDA020", &HeaderRow::NDA020},
}};

// The names jump from NDB022 to NDB027. WorkLine's lineNumber has no entry, as it is no column;
// its text goes into NDB003.
const std::array<C<WorkLine>, 24> kWorkLineColumns = {{
    {"NDB001", &WorkLine::NDB001}, {"NDB002", &WorkLine::NDB002}, {"NDB003", &WorkLine::NDB003},
    {"NDB004", &WorkLine::NDB004}, {"NDB005", &WorkLine::NDB005}, {"NDB006", &WorkLine::NDB006},
    {"NDB007", &WorkLine::NDB007}, {"NDB008", &WorkLine::NDB008}, {"NDB009", &WorkLine::NDB009},
    {"NDB010", &WorkLine::NDB010}, {"NDB011", &WorkLine::NDB011}, {"NDB012", &WorkLine::NDB012},
    {"NDB013", &WorkLine::NDB013}, {"NDB014", &WorkLine::NDB014}, {"NDB015", &WorkLine::NDB015},
    {"NDB016", &WorkLine::NDB016}, {"NDB017", &WorkLine::NDB017}, {"NDB018", &WorkLine::NDB018},
    {"NDB019", &WorkLine::NDB019}, {"NDB020", &WorkLine::NDB020}, {"NDB021", &WorkLine::NDB021},
    {"NDB022", &WorkLine::NDB022}, {"NDB027", &WorkLine::NDB027}, {"NDB028", &WorkLine::NDB028},
}};

using V = VoucherLineRow;
// The working line's columns without NDB028, the origin mark, which VoucherLineRow does not have.
const std::array<C<V>, 23> kVoucherLineColumns = {{
    {"NDB001", &V::NDB001}, {"NDB002", &V::NDB002}, {"NDB003", &V::NDB003}, {"NDB004", &V::NDB004},
    {"NDB005", &V::NDB005}, {"NDB006", &V::NDB006}, {"NDB007", &V::NDB007}, {"NDB008", &V::NDB008},
    {"NDB009", &V::NDB009}, {"NDB010", &V::NDB010}, {"NDB011", &V::NDB011}, {"NDB012", &V::NDB012},
    {"NDB013", &V::NDB013}, {"NDB014", &V::NDB014}, {"NDB015", &V::NDB015}, {"NDB016", &V::NDB016},
    {"NDB017", &V::NDB017}, {"NDB018", &V::NDB018}, {"NDB019", &V::NDB019}, {"NDB020", &V::NDB020},
    {"NDB021", &V::NDB021}, {"NDB022", &V::NDB022}, {"NDB027", &V::NDB027},
}};

// Just the three values that change once the lines are in, then the voucher type and number that
// identify the header.
const std::array<C<TotalsRow>, 5> kTotalsColumns = {{
    {"NDA007", &TotalsRow::NDA007},
    {"NDA008", &TotalsRow::NDA008},
    {"NDA015", &TotalsRow::NDA015},
    {"NDA001", &TotalsRow::NDA001},
    {"NDA002", &TotalsRow::NDA002},
}};

}  // namespace

// The row's type picks the table, so a row cannot be paired with another struct's columns.
host::TypedRow<HeaderRow> Named(const HeaderRow& row) {
  return host::ToNamedRow(row, kHeaderColumns);
}
host::TypedRow<WorkLine> Named(const WorkLine& row) {
  return host::ToNamedRow(row, kWorkLineColumns);
}
host::TypedRow<VoucherLineRow> Named(const VoucherLineRow& row) {
  return host::ToNamedRow(row, kVoucherLineColumns);
}
host::TypedRow<TotalsRow> Named(const TotalsRow& row) {
  return host::ToNamedRow(row, kTotalsColumns);
}

// 7 gives "007", 1234 stays "1234" and -5 gives "-005": the sign does not count towards the three
// digits.
std::string LineNumberText(int lineNumber) {
  // At least three digits, as printf's "%.3d" writes them; without printf, made once a line.
  const long long value = lineNumber;
  // Negated as a long long, because the lowest int has no positive counterpart in int.
  const unsigned long long magnitude = value < 0 ? -value : value;
  // An unsigned 64-bit number has at most 20 digits, so to_chars cannot run out of room here.
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  const std::size_t length = static_cast<std::size_t>(end - digits);
  std::string text;
  // Room for a sign and at most two zeros of padding.
  text.reserve(length + 3);
  if (value < 0) text.push_back('-');
  // The test also guards the subtraction, which is unsigned and would wrap for more than three
  // digits.
  if (length < 3) text.append(3 - length, '0');
  text.append(digits, length);
  return text;
}

}  // namespace volda28
