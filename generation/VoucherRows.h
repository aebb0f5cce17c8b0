#pragma once
// The rows the carry-forward writes, one named member per column: the voucher header, the
// working line, the voucher line and the header's totals. Each is bound by name to its
// statement through the column table of VoucherRows.cpp.
#include <string>

#include "host/Decimal.h"
#include "host/NamedRow.h"

namespace volda28 {

// A new voucher's header (KJSNDA), totals 0 until the lines are in.
struct HeaderRow {
  std::string NDA001;  // voucher type
  std::string NDA002;  // voucher number
  std::string NDA003;  // voucher date
  int NDA004 = 0;
  std::string NDA005, NDA006;
  int NDA007 = 0;  // totals, written by the totals update
  int NDA008 = 0;
  std::string NDA009;  // maker: the logged-in user
  std::string NDA010;
  std::string NDA011 = "F";  // not posted
  std::string NDA012;
  std::string NDA013 = "F";
  std::string NDA014;
  std::string NDA015 = "R";
  std::string NDA016, NDA017;
  std::string NDA018 = "F";
  std::string NDA019 = "F";
  std::string NDA020 = "2";
};

// One working line (#TMPNDB): a P&L line or its counter-line.
struct WorkLine {
  int lineNumber = 0;        // the number NDB003 shows
  std::string NDB001;        // voucher type
  std::string NDB002;        // voucher number
  std::string NDB003;        // line number, "%.3d"
  std::string NDB004;        // summary
  std::string NDB005;        // account
  int NDB006 = 0;            // direction: 1 debit, -1 credit
  std::string NDB007;        // currency
  host::Decimal NDB008 = 1;  // exchange rate
  host::Decimal NDB009;      // amount in the line's currency
  host::Decimal NDB010;      // amount in local currency
  std::string NDB011;        // department
  std::string NDB012;        // customer
  std::string NDB013;        // supplier
  double NDB014 = 0;         // quantity, as the balance gives it
  double NDB015 = 0;         // unit price
  std::string NDB016;        // project
  std::string NDB017, NDB018;
  std::string NDB019 = "F";
  std::string NDB020 = "R";
  std::string NDB021, NDB022;
  std::string NDB027;  // employee
  std::string NDB028;  // origin: the P&L line's own number, "2" on every counter-line
};

// One voucher line (KJSNDB), made from the merged working lines.
struct VoucherLineRow {
  std::string NDB001, NDB002, NDB003, NDB004, NDB005;
  int NDB006 = 0;
  std::string NDB007;
  host::Decimal NDB008, NDB009, NDB010;
  std::string NDB011, NDB012, NDB013;
  double NDB014 = 0, NDB015 = 0;  // Float columns: quantity and unit price
  std::string NDB016, NDB017, NDB018;
  std::string NDB019 = "F";
  std::string NDB020 = "R";
  std::string NDB021, NDB022, NDB027;
};

// The header's totals once the lines are in.
struct TotalsRow {
  host::Decimal NDA007, NDA008;
  std::string NDA015 = "R";
  std::string NDA001, NDA002;
};

// The named row reads the row's members where they are: the row must outlive it.
host::TypedRow<HeaderRow> Named(const HeaderRow& row);
host::TypedRow<WorkLine> Named(const WorkLine& row);
host::TypedRow<VoucherLineRow> Named(const VoucherLineRow& row);
host::TypedRow<TotalsRow> Named(const TotalsRow& row);
template <class Row>
host::TypedRow<Row> Named(const Row&& row) = delete;

// A line number as the line-number columns hold it: "%.3d".
std::string LineNumberText(int lineNumber);

}  // namespace volda28
