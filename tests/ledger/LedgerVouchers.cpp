/*
 * Stores vouchers by plain inserts and reads the balances and the header marks back as texts.
 * AddVoucher writes one KJSNDA header and then a KJSNDB row for each line, while BalanceRows and
 * PostedState query the same ledger through ledger::Rows. Nothing here checks a voucher, so a test
 * can store one that does not balance, has no lines or bears an impossible date.
 */
#include "LedgerVouchers.h"

#include <algorithm>

#include "host/Decimal.h"
#include "ledger/Rows.h"

namespace ledgertest {

void AddVoucher(testsupport::LedgerFixture& ledger, const std::string& type,
                const std::string& number, const std::string& date, const std::vector<Line>& lines,
                bool posted) {
  // Summed as decimals, so 0.1 and 0.2 give 0.3 exactly. A direction other than 1 counts as
  // credit, the invalid 0 included.
  host::Decimal debits, credits;
  for (const Line& l : lines)
    (l.direction == 1 ? debits : credits) += host::Decimal::Parse(l.local);
  ledger.Exec(
      "insert into KJSNDA (NDA001, NDA002, NDA003, NDA007, NDA008, NDA009, NDA011) values "
      "(:NDA001, :NDA002, :NDA003, :NDA007, :NDA008, :NDA009, :NDA011)",
      {type, number, date, debits, credits, std::string("U01"), std::string(posted ? "T" : "F")});
  int k = 0;
  for (const Line& l : lines) {
    char no[16];
    std::snprintf(no, sizeof no, "%03d", ++k);
    // NDB009 takes the foreign amount, or the local one when that text is empty; NDB010 takes the
    // local amount.
    ledger.Exec(
        "insert into KJSNDB (NDB001, NDB002, NDB003, NDB004, NDB005, NDB006, NDB007, NDB008, "
        "NDB009, NDB010, NDB011, NDB012, NDB013, NDB014, NDB015, NDB016, NDB027) values (:NDB001, "
        ":NDB002, :NDB003, :NDB004, :NDB005, :NDB006, :NDB007, :NDB008, :NDB009, :NDB010, "
        ":NDB011, :NDB012, :NDB013, :NDB014, :NDB015, :NDB016, :NDB027)",
        {type, number, std::string(no), l.summary, l.account, l.direction, l.currency, 1,
         host::Decimal::Parse(l.foreign.empty() ? l.local : l.foreign),
         host::Decimal::Parse(l.local), l.department, l.customer, l.supplier, std::stod(l.quantity),
         0, l.project, l.employee});
  }
}

std::vector<std::string> BalanceRows(testsupport::LedgerFixture& ledger) {
  ledger::Rows rows(ledger.db().query(
      "select NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, "
      "NFA012, NFA015, NFA016, NFA017, NFA018 from KJSNFA"));
  std::vector<std::string> out;
  while (rows.Next()) {
    std::string row;
    // A null code is written as NULL, while an empty one leaves only its blank, so the two stay
    // distinct.
    for (const char* code :
         {"NFA001", "NFA002", "NFA003", "NFA004", "NFA005", "NFA006", "NFA007", "NFA008", "NFA009"})
      row += (rows.IsNull(code) ? std::string("NULL") : rows.Text(code)) + " ";
    row += "|";
    for (const char* amount : {"NFA011", "NFA012", "NFA015", "NFA016", "NFA017", "NFA018"}) {
      const auto value = rows.Money(amount);
      row += " " + (value ? value->ToString() : std::string("NULL"));
    }
    out.push_back(row);
  }
  // The query names no order, so sorting makes the result comparable whole.
  std::sort(out.begin(), out.end());
  return out;
}

std::string PostedState(testsupport::LedgerFixture& ledger, const std::string& type,
                        const std::string& number) {
  ledger::Rows rows(ledger.db().query(
      "select NDA011, NDA901, NDA902 from KJSNDA where NDA001 = :NDA001 and NDA002 = :NDA002",
      {type, number}));
  if (!rows.Next()) return "missing";
  return rows.Text("NDA011") + " " + rows.Text("NDA901") + " " + rows.Text("NDA902");
}

}  // namespace ledgertest
