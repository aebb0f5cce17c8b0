#pragma once
// The balance rows (KJSNFA) that a posting adds to. The changes of all its vouchers are summed
// by balance row first; the rows of each account and period they touch are read once; every
// write is decided before the first is made, so that a row that cannot take its change is
// found while nothing is written. Unposting (反记账) goes the same way back: it takes the
// changes out of the rows that posting put them in.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/Decimal.h"
#include "host/Export.h"
#include "host/Gateway.h"
#include "ledger/PostingProgress.h"
#include "ledger/VoucherKey.h"

namespace ledger {

// One group's balance in one period: account, year, period, currency and five codes, a code
// that is NULL in the ledger read as the empty code.
struct BalanceKey {
  std::string account, year, period, currency, employee, department, customer, supplier, project;
  std::string Describe() const;  // "account 5101 in 200401 (currency RMB, employee -, …)"
};

// What posting adds to a balance row: debit lines to NFA011, NFA015 and NFA017, credit lines
// to NFA012, NFA016 and NFA018. Quantities are Float columns and add as doubles.
struct BalanceChange {
  host::Decimal debit, credit, foreignDebit, foreignCredit;
  double quantityDebit = 0, quantityCredit = 0;
  BalanceChange& operator+=(const BalanceChange& other);
  BalanceChange& operator-=(const BalanceChange& other);
};

enum class BalanceWay {
  kPost,    // the changes go into the rows
  kUnpost,  // the changes posted earlier come out of the rows they went to
};

struct BalanceWrites {
  int rowsUpdated = 0;
  int rowsCreated = 0;
};

// Every change is added first; then Decide, once; then Write.
class VOLHOST_API BalancePosting {
 public:
  explicit BalancePosting(BalanceWay way = BalanceWay::kPost) : way_(way) {}
  // The change as posting makes it, whichever the way.
  void Add(const BalanceKey& key, const BalanceChange& change, const VoucherKey& from);
  // For a posting of the vouchers of one period, before they are checked: begins reading
  // every balance row of that period on a second connection (host/ReadAhead.h), so that
  // Decide takes the rows of its accounts from there instead of reading them account by
  // account; a failure of that reading is raised there. Nothing where the gateway offers no
  // reader.
  void ReadPeriodAhead(host::Gateway& gateway, const std::string& year, const std::string& period);
  // Reads the rows the changes go to and decides each write. Returns one sentence for each
  // balance row that cannot take its change; nothing is written.
  std::vector<std::string> Decide(host::Gateway& gateway, PostingProgress* progress);
  // Writes what Decide decided, in the order of the ledger's index on the period.
  BalanceWrites Write(host::Gateway& gateway, PostingProgress* progress);

  // A row of the ledger as it was read: codes with their NULLs, the six amounts.
  struct Row {
    std::string codes[6];  // NFA004 … NFA009
    bool nullCode[6] = {};
    host::DbValue readAmounts[4];  // NFA011, NFA012, NFA015, NFA016 as the database gave them
    host::Decimal amounts[4];
    double quantities[2] = {};  // NFA017, NFA018
    bool nullAmount[6] = {};    // NFA011 … NFA018 NULL
    bool complete = false;      // a number in each of the six
    host::DbValue identity;     // the row's own (host::Gateway::rowIdColumn), where it has one
  };

 private:
  struct Pending {
    std::string packed;  // the key as one text that sorts as BalanceKey does
    BalanceChange change;
    std::size_t firstVoucher = 0;  // in vouchers_
    int vouchers = 0;
    // Decided: the rows of the group in the period, in the order of the rule; the first
    // takes the change.
    std::vector<Row> rows;
    bool create = false;
    int alike = 0;  // further rows that no column posting reads tells from the chosen one
  };
  enum class Kind { kUpdate, kDelete, kInsert };
  void WriteOne(host::Gateway& gateway, const Pending& pending);
  void CheckAfterSplitWrite(host::Gateway& gateway, const BalanceKey& key, const Pending& pending);
  std::string Posters(const Pending& pending) const;
  // The text of a statement on `row`: which of its codes are NULL shapes it, and whether the
  // amounts read find it. Made once for each shape.
  const std::string& Text(Kind kind, const Row& row, bool byAmounts);

  BalanceWay way_;
  // A deque, so that the keys of byKey_, views of the changes' own keys, stay where they are.
  std::deque<Pending> pending_;
  std::unordered_map<std::string_view, std::size_t> byKey_;  // until their rows are read
  std::vector<std::size_t> order_;                           // pending_ by key, once decided
  std::vector<VoucherKey> vouchers_;                         // that changes came from
  std::unique_ptr<host::Cursor> periodRows_;                 // read ahead until Decide takes them
  std::string aheadYear_, aheadPeriod_;                      // theirs
  std::map<int, std::string> texts_;                         // statement texts by their shape
  // The name of a balance row's identity on this connection; empty: rows are found by their
  // columns.
  std::string identity_;
  std::string updateByIdentity_;
  bool otherColumnsKnown_ = false;
  bool otherColumns_ = false;  // KJSNFA has columns beyond those posting names
};

}  // namespace ledger
