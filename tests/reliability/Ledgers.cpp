/*
 * Builds the ledgers the tests run on, drives the plug-in over them and inspects what it left.
 * FillBalances writes through the fixture, while a HostRun opens a ledger file by path through its
 * own gateway, so the two meet only in the file. RawExec and IntegrityCheck go past both, each
 * call opening and closing its own SQLite connection. A test that repeats runs calls
 * RemoveVouchers between them, since ExpectWholeVouchers counts whatever vouchers the ledger still
 * holds.
 */
#include "Ledgers.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <iostream>
#include <stdexcept>

#include "host/PlugIn.h"
#include "plugin/FrmVOLda28.h"
#include "runtime/MessageSink.h"
#include "support/QtApp.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace reliability {

using testsupport::Account;
using testsupport::Balance;

int FillBalances(testsupport::LedgerFixture& ledger, int rows) {
  ledger.SetParameter(7, "CFA003", "02");
  ledger.AddAccount({.code = "3131", .name = "本年利润", .accountClass = "3", .carryForward = "F"});
  ledger.AddAccount({.code = "3132",
                     .name = "本年利润-外币",
                     .accountClass = "3",
                     .carryForward = "F",
                     .department = "T",
                     .foreignCurrency = "T",
                     .quantity = "T"});
  // Six income accounts, two income accounts with quantities in a foreign currency, four
  // expense accounts.
  std::vector<Account> accounts;
  // The order of these three loops matters: the row loop below picks accounts by index, 0 to 5
  // plain income, 6 and 7 foreign currency, 8 to 11 expense.
  for (int i = 1; i <= 6; ++i)
    accounts.push_back({.code = "510" + std::to_string(i), .profitAccount = "3131"});
  for (int i = 7; i <= 8; ++i)
    accounts.push_back({.code = "510" + std::to_string(i),
                        .profitAccount = "3132",
                        .department = "T",
                        .foreignCurrency = "T",
                        .quantity = "T"});
  for (int i = 1; i <= 4; ++i)
    accounts.push_back(
        {.code = "540" + std::to_string(i), .profitAccount = "3131", .normalDirection = 1});
  for (const Account& account : accounts) ledger.AddAccount(account);

  // Twelve accounts is an even number, so an account stays in one period however many rows are
  // asked for: 5101 in "02", 5102 in "01". The department moves on after each round of twelve,
  // which keeps every pair of account and department unique. Row 13 is 5102, period "01",
  // department "D1", credit 100 + 7.25 * 13 = 194.25.
  for (int i = 0; i < rows; ++i) {
    const Account& account = accounts[i % accounts.size()];
    const double amount = 100 + 7.25 * i;
    Balance b{.account = account.code,
              .period = i % 2 ? "01" : "02",
              .department = "D" + std::to_string(i / accounts.size())};
    (account.normalDirection == 1 ? b.debit : b.credit) = amount;
    // Row 6, the first on 5107, has the amount 143.5, hence 17.9375 in USD and a quantity of 7.
    if (account.foreignCurrency == "T") {
      b.currency = "USD";
      b.foreignCredit = amount / 8;
      b.quantityCredit = i + 1;
    }
    ledger.AddBalance(b);
  }
  return rows;
}

HostRun::HostRun(const std::string& path, const Options& options) {
  testsupport::TestApp();
  std::unique_ptr<host::Gateway> gateway = sqldb::OpenSqliteGateway(path, options.sqlite);
  if (options.faults) {
    auto wrapper = std::make_unique<testsupport::FaultGateway>(std::move(gateway));
    // The pointer is taken before the wrapper is moved away. It doesn't own the gateway, which
    // passes to the session, so it may be used only while the session lives.
    faults_ = wrapper.get();
    gateway = std::move(wrapper);
  }
  session_ = std::make_unique<runtime::Session>(
      std::move(gateway), std::make_unique<runtime::RecordingMessageSink>(), true);
  session_->SetVoucherOutput(&voucherOut_);
}

HostRun::~HostRun() = default;

int HostRun::Unattended(const std::string& date, const std::string& parent) {
  // Both values must be in the session before DsPlugIn creates the form and runs it.
  session_->SetReceiveValue("_Parent", parent);
  session_->SetReceiveValue("_ParamValue1", date);
  unsigned char text[256] = {0};
  return host::DsPlugIn(&volda28::CreateFrmVOLda28, session_->handle(), text);
}

std::string HostRun::Errors() const {
  std::string all;
  for (const std::string& error : session_->errors()) all += error + "\n";
  return all;
}

void RawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE a wrong path is an error instead of a new, empty database.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  char* error = nullptr;
  if (rc == SQLITE_OK) {
    // Waits up to ten seconds for a lock held by another connection before giving up with a busy
    // error.
    sqlite3_busy_timeout(db, 10000);
    rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  }
  // Copied into a string first, because the calls below release the memory both texts live in.
  // SQLite accepts a null pointer in either call.
  const std::string message = error ? error : db ? sqlite3_errmsg(db) : "cannot open";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(message + " in: " + sql);
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // Failures to open or prepare come back as text, so a caller comparing with "ok" sees the
    // reason in its own failure message.
    std::string error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return error;
  }
  sqlite3_busy_timeout(db, 10000);
  std::string result;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (!result.empty()) result += "; ";
      result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
  } else {
    result = sqlite3_errmsg(db);
  }
  // The statement has to be finalized first, as sqlite3_close refuses a connection that still has
  // one.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

int ExpectWholeVouchers(testsupport::LedgerFixture& ledger, std::size_t lines) {
  auto orphans = ledger.db().query(
      "select count(*) from KJSNDB where not exists (select 1 from KJSNDA where NDA001 = NDB001 "
      "and NDA002 = NDB002)");
  EXPECT_TRUE(orphans->next());
  EXPECT_EQ(std::get<std::int64_t>(orphans->value(0)), 0) << "lines without their header";
  // The types are read to the end and the cursor is released before the loop below sends further
  // queries.
  std::vector<std::string> types;
  {
    auto cursor = ledger.db().query("select distinct NDA001 from KJSNDA");
    while (cursor->next()) types.push_back(std::get<std::string>(cursor->value(0)));
  }
  int vouchers = 0;
  for (const std::string& type : types) {
    // The checks don't stop at a failure, so each broken voucher is reported and the count stays
    // complete.
    for (const std::string& number : ledger.VoucherNumbers(type)) {
      ++vouchers;
      EXPECT_EQ(ledger.Lines(type, number).size(), lines) << "voucher " << type << "-" << number;
      EXPECT_NE(ledger.Header(type, number).total1, 0) << "voucher " << type << "-" << number;
      ledger.ExpectBalanced(type, number);
    }
  }
  return vouchers;
}

void RemoveVouchers(testsupport::LedgerFixture& ledger) {
  // Lines go before headers, so at no point does a line stand without its header.
  ledger.Exec("delete from KJSNDB");
  ledger.Exec("delete from KJSNDA");
  ledger.Exec("delete from HOSTCONFIRM");
}

void Figure(const std::string& what, const std::string& value) {
  std::cout << "RELIABILITY: " << what << ": " << value << std::endl;
}

}  // namespace reliability
