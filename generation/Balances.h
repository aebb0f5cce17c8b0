#pragma once
// The year-to-date balances of the carry-forward accounts: the query over a period range and
// one balance row read from its result.
#include <string>

#include "generation/PeriodRange.h"
#include "host/DataSet.h"
#include "host/Decimal.h"
#include "host/Values.h"

namespace volda28 {

// One row of the year-to-date balance query, the columns named as the query names them.
struct BalanceRow {
  host::Decimal AMOUNTBB;   // local-currency balance, debit positive
  host::Decimal AMOUNTYB;   // balance in the row's currency
  double NUM = 0;           // quantity balance, as the Float columns sum it
  std::string NFA001;       // P&L account
  std::string NFA004;       // currency
  std::string NFA005;       // employee
  std::string NFA006;       // department
  std::string NFA007;       // customer
  std::string NFA008;       // supplier
  std::string NFA009;       // project
  int ANBA008 = 0;          // normal balance direction of the P&L account
  std::string ANBA008Text;  // as the ledger holds it, for a message
  std::string ANBA015;      // quantity flag of the P&L account
  // The profit account (all empty when NBA031 names no account).
  std::string BNBA001;
  std::string BNBA012;  // department flag
  std::string BNBA013;  // foreign-currency flag
  std::string BNBA015;  // quantity flag
  std::string BNBA017;  // customer flag
  std::string BNBA018;  // employee flag
  std::string BNBA019;  // supplier flag
  std::string BNBA023;  // project item
};

// The balance query narrowed to `range`, grouped, keeping the groups with a local balance.
host::SqlStatement BalanceQuery(const PeriodRange& range);

// The balance query's fields, found by name once; each row then reads them directly.
class BalanceReader {
 public:
  explicit BalanceReader(const host::TDataSet& balances);
  // The current row, into `row`: a row read again and again keeps the room of its texts.
  void Read(BalanceRow& row) const;

 private:
  const host::TField &AMOUNTBB, &AMOUNTYB, &NUM, &NFA001, &NFA004, &NFA005, &NFA006, &NFA007,
      &NFA008, &NFA009, &ANBA008, &ANBA015, &BNBA001, &BNBA012, &BNBA013, &BNBA015, &BNBA017,
      &BNBA018, &BNBA019, &BNBA023;
};

// A number that a host field holds, as an exact decimal: a text or a whole number exactly, a
// double through its shortest decimal text, NULL as 0.
host::Decimal DecimalOf(const host::TField& field);

// The field's text (as TField::AsString) into `text`, which keeps its room from row to row.
void ReadText(const host::TField& field, std::string& text);

}  // namespace volda28
