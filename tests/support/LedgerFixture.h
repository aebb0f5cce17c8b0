#pragma once
// A ledger on disk for end-to-end tests of the carry-forward: a fresh SQLite ledger in a
// temporary folder with an open period, parameters and voucher types; helpers that add
// accounts, balances and periods; a headless host session on it whose messages are kept; a
// dump of every table to prove that a failed generation changed nothing; and the checks every
// posted voucher must pass.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/Gateway.h"
#include "runtime/MessageSink.h"
#include "runtime/Session.h"

namespace testsupport {

// A chart-of-accounts row. Defaults: a carry-forward income account (class 5, credit-normal)
// without auxiliary accounting.
struct Account {
  std::string code{};
  std::string name{};
  std::string profitAccount{};  // NBA031
  int normalDirection = -1;     // NBA008
  std::string accountClass = "5";
  std::string carryForward = "T";  // NBA030
  std::string nba009 = "2";
  std::string nba010 = "F";
  std::string department, foreignCurrency, quantity, customer, employee, supplier;  // flags
  std::string projectItem;                                                          // NBA023
};

// A balance row of one period. Amounts in local currency; the row's currency amounts default
// to the local ones.
struct Balance {
  std::string account{};
  std::string year = "2004";
  std::string period = "01";
  double debit = 0;
  double credit = 0;
  std::string currency = "RMB";
  double foreignDebit = -1;  // -1: the same as debit
  double foreignCredit = -1;
  double quantityDebit = 0;
  double quantityCredit = 0;
  std::string employee{}, department{}, customer{}, supplier{}, project{};
};

// A voucher header as the ledger holds it.
struct VoucherHeader {
  std::string date;
  double total1 = 0;  // NDA007
  double total2 = 0;  // NDA008
  std::string user;
  std::string nda015;
};

// A voucher line as the ledger holds it.
struct VoucherLine {
  std::string line;  // NDB003
  std::string summary;
  std::string account;
  int direction = 0;
  std::string currency;
  double rate = 0;
  double foreign = 0;  // NDB009
  double local = 0;    // NDB010
  std::string department, customer, supplier;
  double quantity = 0;
  double price = 0;
  std::string project, employee;
};

class LedgerFixture {
 public:
  enum class Contents { kStandard, kTablesOnly };
  // A new ledger. Standard contents: open period 2004/01, calendar months, separator "/",
  // local currency RMB, price decimals 2, rate decimals 4, user U01, and the default voucher
  // type "02" 转账凭证 numbered by month (mode 2).
  explicit LedgerFixture(Contents contents = Contents::kStandard);
  ~LedgerFixture();
  LedgerFixture(const LedgerFixture&) = delete;
  LedgerFixture& operator=(const LedgerFixture&) = delete;

  const std::string& path() const { return path_; }
  // A connection of the test's own, for setting up and checking.
  host::Gateway& db() { return *db_; }
  void Exec(const std::string& sql, const host::ParamRow& params = {});
  // Runs a script of statements, each ending with ";" at the end of a line; lines starting
  // with "--" are comments.
  void ExecScript(const std::string& script);

  void SetParameter(int node, const std::string& key, const std::string& value);
  void AddAccount(const Account& account);
  void AddBalance(const Balance& balance);
  void AddVoucherType(const std::string& code, const std::string& name, const std::string& mode,
                      const std::string& prefix = "", bool isDefault = false);
  void AddPeriod(const std::string& year, const std::string& period, const std::string& first,
                 const std::string& last);
  // A header that another generation (or a user) wrote earlier.
  void AddVoucherHeader(const std::string& type, const std::string& number,
                        const std::string& date);

  // Every table, every row, in a fixed order: equal dumps mean an unchanged ledger.
  std::string Dump();
  // The voucher numbers of a type, in order.
  std::vector<std::string> VoucherNumbers(const std::string& type);
  VoucherHeader Header(const std::string& type, const std::string& number);
  std::vector<VoucherLine> Lines(const std::string& type, const std::string& number);
  // The voucher's printout, as `volhost voucher` prints it.
  std::string Printout(const std::string& type, const std::string& number);

  // Checks that a posted voucher balances: debits equal credits, and both totals of the
  // header equal the sum of the local amounts of its lines on carry-forward accounts.
  void ExpectBalanced(const std::string& type, const std::string& number);

 private:
  std::string dir_;
  std::string path_;
  std::unique_ptr<host::Gateway> db_;
};

// A headless host session on a ledger, as volhost makes one, with its messages kept.
class LedgerSession {
 public:
  // `wrap` may put a gateway of the test's around the session's connection.
  explicit LedgerSession(LedgerFixture& ledger, const std::function<std::unique_ptr<host::Gateway>(
                                                    std::unique_ptr<host::Gateway>)>& wrap = {});
  ~LedgerSession();
  runtime::Session& session() { return *session_; }
  host::Gateway& gateway() { return session_->gateway(); }
  // The codes of the messages shown, in order.
  std::vector<std::string> MessageCodes() const;
  // What VOLDA09 printed.
  std::string VoucherOutput() const;

 private:
  std::unique_ptr<runtime::Session> session_;
  std::unique_ptr<std::ostringstream> voucherOut_;
};

// A gateway that fails the `failAt`-th statement (counting from 1) whose text contains
// `fragment`, and passes everything else to the gateway it wraps.
class FailingGateway : public host::Gateway {
 public:
  // With `offerReader`, a query may be read ahead on the inner gateway's reader.
  FailingGateway(std::unique_ptr<host::Gateway> inner, std::string fragment, int failAt,
                 bool offerReader = false);
  host::Dialect dialect() const override { return inner_->dialect(); }
  void execute(const std::string& sql, const host::ParamRow& params = {}) override;
  std::unique_ptr<host::Cursor> query(const std::string& sql,
                                      const host::ParamRow& params = {}) override;
  void begin() override { inner_->begin(); }
  void commit() override { inner_->commit(); }
  void rollback() override { inner_->rollback(); }
  bool inTransaction() const override { return inner_->inTransaction(); }
  // A server's savepoints and held-back writes are the inner gateway's.
  void savepoint(const std::string& name) override { inner_->savepoint(name); }
  void rollbackTo(const std::string& name) override { inner_->rollbackTo(name); }
  void release(const std::string& name) override { inner_->release(name); }
  bool failureEndsTransaction() const override { return inner_->failureEndsTransaction(); }
  void sendPending() override { inner_->sendPending(); }
  std::string rowIdColumn(const std::string& table) override { return inner_->rowIdColumn(table); }
  std::unique_ptr<host::Gateway> openReader() override {
    auto reader = offerReader_ ? inner_->openReader() : nullptr;
    if (reader) ++readersGiven_;
    return reader;
  }
  std::string ledgerMark() override { return inner_->ledgerMark(); }
  int matched() const { return matched_; }
  int readersGiven() const { return readersGiven_; }

 private:
  std::unique_ptr<host::Gateway> inner_;
  std::string fragment_;
  int failAt_;
  bool offerReader_;
  int matched_ = 0;
  int readersGiven_ = 0;
};

}  // namespace testsupport
