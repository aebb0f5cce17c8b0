#pragma once
// Vouchers and balances written and read the plain way, for the tests of the host's ledger
// commands: a voucher as another tool or a user would have entered it, and the balance rows
// as exact texts that a test can compare whole.
#include <string>
#include <vector>

#include "support/LedgerFixture.h"

namespace ledgertest {

struct Line {
  std::string account;
  int direction = 1;
  std::string local;         // a decimal text, exact
  std::string foreign = "";  // empty: the same as local
  std::string currency = "RMB";
  std::string quantity = "0";
  std::string department{}, customer{}, supplier{}, project{}, employee{};
  std::string summary = "入账";
};

// Writes a voucher: its header (unposted unless `posted`, its totals NDA007 and NDA008 the
// local amounts of its debit and its credit lines) and its lines, numbered 001, 002, ...
void AddVoucher(testsupport::LedgerFixture& ledger, const std::string& type,
                const std::string& number, const std::string& date, const std::vector<Line>& lines,
                bool posted = false);

// Every balance row, sorted: "account year period currency employee department customer
// supplier project | NFA011 NFA012 NFA015 NFA016 NFA017 NFA018", amounts as exact decimals.
std::vector<std::string> BalanceRows(testsupport::LedgerFixture& ledger);

// The posted flag, poster and posting day of a header: "T admin 20050110".
std::string PostedState(testsupport::LedgerFixture& ledger, const std::string& type,
                        const std::string& number);

}  // namespace ledgertest
