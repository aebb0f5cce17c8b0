// The roles a team gives its workstations: one that may only read serves every reading command
// and is refused, plainly, by a writing one; one that may write to the ledger's tables and make
// temporary tables closes the month. Neither is a superuser.
#include <gtest/gtest.h>

#include "postgres/PostgresFixture.h"
#include "support/VolhostProcess.h"

namespace pgtest {
namespace {

using testsupport::RunVolhost;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Adds two login roles to the base fixture's database and runs volhost under each. The fixture's
// own connection `pg_` stays apart from them: it hands out the grants and checks the result.
class LeastPrivilege : public PostgresLedgerTest {
 protected:
  void SetUp() override {
    PostgresLedgerTest::SetUp();
    // A skip in the base's SetUp returns only from that function, so without this check the code
    // below would use a `database_` that was never made.
    if (IsSkipped()) return;
    PutDemoOnServer();
    // Roles belong to the whole server, not to one database, so their names are built from the
    // test database's name.
    reader_ = database_->name() + "_reader";
    writer_ = database_->name() + "_writer";
    auto admin = testsupport::OpenPostgresAdmin();
    for (const std::string& role : {reader_, writer_})
      admin->executeNative("CREATE ROLE " + role + " LOGIN PASSWORD 'pw-" + role + "'");
    // What docs/server.md gives them, on the ledger's database.
    const std::string database = database_->name();
    // PostgreSQL lets PUBLIC connect and make temporary tables by default; with that left in
    // place, the two grants below would prove nothing.
    pg_->executeNative("REVOKE ALL ON DATABASE " + database + " FROM PUBLIC");
    pg_->executeNative("GRANT CONNECT ON DATABASE " + database + " TO " + reader_ + ", " + writer_);
    pg_->executeNative("GRANT TEMPORARY ON DATABASE " + database + " TO " + writer_);
    // ON ALL TABLES reaches only tables that exist at this moment, so the demo ledger has to be on
    // the server first.
    pg_->executeNative("GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + reader_);
    pg_->executeNative("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " +
                       writer_);
  }
  void TearDown() override {
    // PostgreSQL refuses to drop a role while grants still name it, so the connection and the
    // database go before the roles.
    pg_.reset();
    database_.reset();
    // The names are still empty after a skipped or early-failed SetUp; IF EXISTS covers a failure
    // between naming and creating.
    if (!reader_.empty()) {
      auto admin = testsupport::OpenPostgresAdmin();
      for (const std::string& role : {reader_, writer_})
        admin->executeNative("DROP ROLE IF EXISTS " + role);
    }
    PostgresLedgerTest::TearDown();
  }
  // volhost as `role`, its password from the environment as a user gives it.
  testsupport::ProcessResult As(const std::string& role, std::vector<std::string> args) {
    std::string connection = database_->connectionString();
    // Relies on the connection string holding `Username=volda`: exactly that many characters are
    // replaced.
    connection.replace(connection.find("Username="), std::string("Username=volda").size(),
                       "Username=" + role);
    // The options go right after the command word, so `voucher 01-20041200000001` becomes `voucher
    // --odbc <connection> 01-20041200000001`; `args` must not be empty.
    args.insert(args.begin() + 1, {"--odbc", connection});
    return RunVolhost(args, {{"VOLHOST_ODBC_PASSWORD", "pw-" + role}});
  }

  std::string reader_, writer_;
};

TEST_F(LeastPrivilege, AReaderReadsAndAWriterClosesTheMonth) {
  for (const std::vector<std::string>& reading : {std::vector<std::string>{"vouchers"},
                                                  {"voucher", "01-20041200000001"},
                                                  {"balances", "--period", "200412"},
                                                  {"periods"},
                                                  {"params"}}) {
    SCOPED_TRACE(reading[0]);
    auto result = As(reader_, reading);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out, "");
  }
  auto refused = As(reader_, {"reverse", "01-20041200000001"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(Contains(refused.err, "permission denied")) << refused.err;

  // The order counts: each command works on the ledger as the one before left it.
  for (const std::vector<std::string>& writing :
       {std::vector<std::string>{"run", "VOLDA28", "--receive", "_Parent=X", "--receive",
                                 "_ParamValue1=20041231", "--headless", "--once"},
        {"post", "--period", "200412"},
        {"close", "--period", "200412"}}) {
    SCOPED_TRACE(writing[0]);
    auto result = As(writer_, writing);
    EXPECT_EQ(result.exitCode, 0) << result.err;
  }
  EXPECT_EQ(std::get<std::string>(
                Scalar(*pg_, "select PVALUE from HOSTPARAM where PNODE = 7 and PKEY = 'CFA003'")),
            "01");
}

}  // namespace
}  // namespace pgtest
