#pragma once
// What the reliability tests share: a ledger with two dozen balance rows of every kind, a
// headless host run on a ledger file (optionally through a fault-injecting gateway and with
// the SQLite options of the test), the checks that a ledger holds whole vouchers or none, and
// the figures the tests print for the reliability notes.
#include <memory>
#include <sstream>
#include <string>

#include "runtime/Session.h"
#include "sql/SqliteGateway.h"
#include "support/FaultGateway.h"
#include "support/LedgerFixture.h"

namespace reliability {

// Fills a standard ledger with balance rows in January and February 2004 (24 unless asked
// otherwise) on twelve income and expense accounts carried to two profit accounts, one of
// which keeps departments, currencies and quantities, and opens February. Returns the number
// of balance rows.
int FillBalances(testsupport::LedgerFixture& ledger, int rows = 24);

// A headless host session on a ledger file, as volhost makes one, with what it showed kept.
class HostRun {
 public:
  struct Options {
    sqldb::SqliteOptions sqlite{};
    bool faults = false;  // put a FaultGateway in front of the connection
  };
  explicit HostRun(const std::string& path) : HostRun(path, Options{}) {}
  HostRun(const std::string& path, const Options& options);
  ~HostRun();

  runtime::Session& session() { return *session_; }
  // The fault-injecting gateway; nullptr unless asked for.
  testsupport::FaultGateway* faults() { return faults_; }

  // Starts the plug-in as a calling module does, through DsPlugIn; returns its result.
  int Unattended(const std::string& date, const std::string& parent = "VOLDA27");
  // The errors that reached the host, joined by new lines.
  std::string Errors() const;

 private:
  std::unique_ptr<runtime::Session> session_;
  testsupport::FaultGateway* faults_ = nullptr;
  std::ostringstream voucherOut_;
};

// Runs `sql` on the ledger file through SQLite itself, past the write checks of the gateway, as
// another tool might write the ledger. Raises std::runtime_error on failure.
void RawExec(const std::string& path, const std::string& sql);

// PRAGMA integrity_check of a ledger file, on a connection of its own: "ok" when sound.
std::string IntegrityCheck(const std::string& path);

// Every voucher header of the ledger has exactly `lines` lines, balances and carries its
// total; no line is without its header. Returns the number of vouchers.
int ExpectWholeVouchers(testsupport::LedgerFixture& ledger, std::size_t lines);

// Removes every voucher and confirmation, so that the ledger is as FillBalances left it.
void RemoveVouchers(testsupport::LedgerFixture& ledger);

// Prints one figure of the reliability notes: "RELIABILITY: <what>: <value>".
void Figure(const std::string& what, const std::string& value);

}  // namespace reliability
