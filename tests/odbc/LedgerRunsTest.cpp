// Whole carry-forward runs whose session goes through ODBC: the voucher is the one the
// embedded backend makes, byte for byte, and a ledger lost part-way is left as it was, with
// an error that says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <set>

#include "app/DemoLedger.h"
#include "host/Errors.h"
#include "sql/OdbcGateway.h"
#include "sql/SqliteGateway.h"
#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"
#include "support/OdbcBackend.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace odbctest {
namespace {

using testsupport::LedgerFixture;
using testsupport::LedgerSession;

// A session on the ledger through ODBC, whatever the test run's backend.
std::unique_ptr<LedgerSession> OdbcSession(
    LedgerFixture& ledger,
    const std::function<std::unique_ptr<host::Gateway>(std::unique_ptr<sqldb::OdbcGateway>)>& wrap =
        {}) {
  return std::make_unique<LedgerSession>(ledger, [&](std::unique_ptr<host::Gateway>) {
    auto odbc = sqldb::OpenOdbcGateway(testsupport::OdbcConnectionStringFor(ledger.path()));
    return wrap ? wrap(std::move(odbc)) : std::unique_ptr<host::Gateway>(std::move(odbc));
  });
}

// A session on the ledger through the embedded backend.
std::unique_ptr<LedgerSession> NativeSession(LedgerFixture& ledger) {
  return std::make_unique<LedgerSession>(ledger, [&](std::unique_ptr<host::Gateway>) {
    return sqldb::OpenSqliteGateway(ledger.path());
  });
}

std::string Exact(const host::DbValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return "NULL";
  if (auto text = std::get_if<std::string>(&value)) return "'" + *text + "'";
  if (auto whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value)).ptr;
  return std::string(buffer, end);
}

// Every stored value of the voucher's header and lines, at full precision.
std::string VoucherRows(LedgerFixture& ledger, const std::string& type, const std::string& number) {
  std::string out;
  for (const char* select :
       {"select * from KJSNDA where NDA001 = :A and NDA002 = :B",
        "select * from KJSNDB where NDB001 = :A and NDB002 = :B order by NDB003"}) {
    auto cursor = ledger.db().query(select, {type, number});
    while (cursor->next()) {
      for (std::size_t c = 0; c < cursor->fields().size(); ++c)
        out += Exact(cursor->value(c)) + "|";
      out += "\n";
    }
  }
  return out;
}

TEST(OdbcLedgerRuns, TheDemoCompanysVoucherIsTheEmbeddedBackendsByteForByte) {
  testsupport::TestApp();
  LedgerFixture native(LedgerFixture::Contents::kTablesOnly);
  LedgerFixture odbc(LedgerFixture::Contents::kTablesOnly);
  runtime::FillDemoLedger(native.db());
  runtime::FillDemoLedger(odbc.db());

  auto nativeRun = NativeSession(native);
  auto odbcRun = OdbcSession(odbc);
  auto nativeForm = testsupport::RunUnattended(*nativeRun, "20041231");
  auto odbcForm = testsupport::RunUnattended(*odbcRun, "20041231");
  ASSERT_EQ(nativeForm->LastOutcome().vouchers.size(), 1u);
  ASSERT_EQ(odbcForm->LastOutcome().vouchers.size(), 1u);
  const volda28::PostedVoucher& made = nativeForm->LastOutcome().vouchers[0];
  ASSERT_EQ(odbcForm->LastOutcome().vouchers[0].type, made.type);
  ASSERT_EQ(odbcForm->LastOutcome().vouchers[0].number, made.number);
  const std::string& type = made.type;
  const std::string& number = made.number;

  EXPECT_EQ(odbc.Printout(type, number), native.Printout(type, number));
  EXPECT_EQ(odbcRun->VoucherOutput(), nativeRun->VoucherOutput()) << "what VOLDA09 showed";
  EXPECT_EQ(VoucherRows(odbc, type, number), VoucherRows(native, type, number));
  odbc.ExpectBalanced(type, number);
}

// The files of the ledger at `path` (the database, its WAL and shared memory) that this
// process holds open, as file descriptors.
std::set<int> OpenLedgerFiles(const std::string& path) {
  std::set<int> fds;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(entry.path(), error);
    if (!error && target.string().rfind(path, 0) == 0)
      fds.insert(std::stoi(entry.path().filename().string()));
  }
  return fds;
}

// Takes the ledger away under the driver's open connection right after the first statement
// that contains `fragment`, as a server goes away in the middle of a generation: the files
// that the driver opened stop working (every read, write and lock on them fails), while the
// test's own connection keeps its files.
class VanishingLedger : public host::Gateway {
 public:
  VanishingLedger(std::unique_ptr<host::Gateway> inner, std::string path, std::set<int> kept,
                  std::string fragment)
      : inner_(std::move(inner)),
        path_(std::move(path)),
        kept_(std::move(kept)),
        fragment_(std::move(fragment)) {}
  host::Dialect dialect() const override { return inner_->dialect(); }
  void execute(const std::string& sql, const host::ParamRow& params = {}) override {
    inner_->execute(sql, params);
    if (vanished_ == 0 && sql.find(fragment_) != std::string::npos) Vanish();
  }
  std::unique_ptr<host::Cursor> query(const std::string& sql,
                                      const host::ParamRow& params = {}) override {
    return inner_->query(sql, params);
  }
  void begin() override { inner_->begin(); }
  void commit() override { inner_->commit(); }
  void rollback() override { inner_->rollback(); }
  bool inTransaction() const override { return inner_->inTransaction(); }
  int vanished() const { return vanished_; }

 private:
  void Vanish() {
    // A descriptor of a path only: reads, writes and locks on it fail with EBADF.
    const int dead = ::open("/", O_PATH | O_CLOEXEC);
    ASSERT_GE(dead, 0);
    for (int fd : OpenLedgerFiles(path_)) {
      if (kept_.count(fd)) continue;
      ASSERT_EQ(::dup2(dead, fd), fd);
      ++vanished_;
    }
    ::close(dead);
  }

  std::unique_ptr<host::Gateway> inner_;
  std::string path_;
  std::set<int> kept_;
  std::string fragment_;
  int vanished_ = 0;
};

TEST(OdbcLedgerRuns, ALedgerLostPartWayLeavesItAsItWasWithAClearError) {
  testsupport::TestApp();
  LedgerFixture ledger;
  ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
  ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
  ledger.AddAccount({.code = "5401", .profitAccount = "3131", .normalDirection = 1});
  ledger.AddBalance({.account = "5101", .credit = 1000});
  ledger.AddBalance({.account = "5401", .debit = 400});
  const std::string before = ledger.Dump();
  const std::set<int> testsOwn = OpenLedgerFiles(ledger.path());

  VanishingLedger* vanishing = nullptr;
  auto run = OdbcSession(ledger, [&](std::unique_ptr<sqldb::OdbcGateway> odbc) {
    auto gateway = std::make_unique<VanishingLedger>(std::move(odbc), ledger.path(), testsOwn,
                                                     "insert into KJSNDA");
    vanishing = gateway.get();
    return gateway;
  });
  auto form = testsupport::MakeForm(*run);
  ASSERT_TRUE(form->BeforeStart());
  try {
    form->Go();
    FAIL() << "the generation went on without its ledger";
  } catch (const host::DbError& error) {
    EXPECT_GT(vanishing->vanished(), 0);
    const std::string message = error.what();
    EXPECT_NE(message.find("disk I/O error"), std::string::npos) << message;
    EXPECT_NE(message.find("SQLSTATE"), std::string::npos) << message;
    EXPECT_NE(message.find("in statement: "), std::string::npos) << message;
  }
  EXPECT_EQ(ledger.Dump(), before) << "the header written before the loss is not in the ledger";
  EXPECT_TRUE(run->session().messages().empty()) << "no voucher-made message";
  EXPECT_TRUE(form->LastOutcome().vouchers.empty());
}

}  // namespace
}  // namespace odbctest
