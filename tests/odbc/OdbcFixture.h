#pragma once
// A fresh SQLite ledger per test, open twice: natively and through unixODBC with the SQLite
// ODBC driver, so that a test can hold the two backends side by side.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/Gateway.h"
#include "sql/OdbcGateway.h"
#include "sql/SqliteGateway.h"
#include "sql/SqliteLedger.h"
#include "support/OdbcBackend.h"

namespace odbctest {

class OdbcLedgerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() /
           ("volodbc_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "ledger.sqlite").string();
    sqldb::CreateSqliteLedger(path_, false);
    native_ = sqldb::OpenSqliteGateway(path_);
    odbc_ = OpenOdbc();
  }
  void TearDown() override {
    odbc_.reset();
    native_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::unique_ptr<sqldb::OdbcGateway> OpenOdbc(const std::string& extra = "",
                                               const sqldb::OdbcOptions& options = {}) {
    return sqldb::OpenOdbcGateway(testsupport::OdbcConnectionStringFor(path_, extra), options);
  }

  // The first column of the first row natively, NULL when there is no row.
  host::DbValue Scalar(const std::string& sql, const host::ParamRow& params = {}) {
    auto cursor = native_->query(sql, params);
    if (!cursor->next()) return std::monostate{};
    return cursor->value(0);
  }

  std::filesystem::path dir_;
  std::string path_;
  std::unique_ptr<host::Gateway> native_;
  std::unique_ptr<sqldb::OdbcGateway> odbc_;
};

}  // namespace odbctest
