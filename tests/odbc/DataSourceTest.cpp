// A ledger named by a data source of odbc.ini: volhost takes the bare name for --odbc, and the
// driver manager finds the driver and the database in the data source.
#include <gtest/gtest.h>

#include <fstream>

#include "app/DemoLedger.h"
#include "odbc/OdbcFixture.h"
#include "support/VolhostProcess.h"

namespace odbctest {
namespace {

TEST_F(OdbcLedgerTest, VolhostRunsOnADataSourceName) {
  runtime::FillDemoLedger(*native_);
  // A configuration of the test's own: ODBCSYSINI points the driver manager at this folder.
  std::ofstream(dir_ / "odbcinst.ini") << "";
  std::ofstream(dir_ / "odbc.ini")
      << "[volda_ledger]\nDriver=" << testsupport::SqliteOdbcDriver() << "\nDatabase=" << path_
      << "\nLoadExt=" << testsupport::ExactSumExtension() << "\nTimeout=15000\nNoCreat=1\n";
  const std::map<std::string, std::string> environment = {{"ODBCSYSINI", dir_.string()}};

  const auto run =
      testsupport::RunVolhost({"run", "VOLDA28", "--odbc", "volda_ledger", "--headless",
                               "--receive", "_Parent=X", "--receive", "_ParamValue1=20041231"},
                              environment);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto shown = testsupport::RunVolhost(
      {"voucher", "--odbc", "volda_ledger", "01", "20041200000003"}, environment);
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out, run.out) << "VOLDA09 and volhost voucher show the same voucher";

  const auto missing = testsupport::RunVolhost(
      {"voucher", "--odbc", "volda_no_such_source", "01", "20041200000003"}, environment);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("DSN=volda_no_such_source"), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("SQLSTATE IM002"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace odbctest
