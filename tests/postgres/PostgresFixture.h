#pragma once
// A fresh database per test on the tests' PostgreSQL server, with the ledger's schema made by
// `init` through ODBC, and a fresh SQLite ledger beside it to hold the two backends side by
// side. Skipped when no server is configured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/Gateway.h"
#include "sql/OdbcGateway.h"
#include "sql/OdbcLedger.h"
#include "sql/SqliteGateway.h"
#include "sql/SqliteLedger.h"
#include "support/PostgresServer.h"
#include "support/VolhostProcess.h"

namespace pgtest {

class PostgresLedgerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VOLDA_REQUIRE_POSTGRES();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() /
           ("volpg_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "ledger.sqlite").string();
    sqldb::CreateSqliteLedger(path_, false);
    native_ = sqldb::OpenSqliteGateway(path_);
    database_.emplace();
    pg_ = database_->Open();
    sqldb::CreateOdbcLedger(*pg_, false);
  }
  // Where PutDemoOnServer makes the demo company's file.
  std::string DemoPath() const { return (dir_ / "demo.sqlite").string(); }
  // The demo company, made by `volhost init --demo` at DemoPath(), copied onto the test's
  // database in the ledger's place.
  void PutDemoOnServer() {
    ASSERT_EQ(testsupport::RunVolhost({"init", "--db", DemoPath(), "--demo"}).exitCode, 0);
    ASSERT_EQ(testsupport::RunVolhost({"copy", "--db", DemoPath(), "--to-odbc",
                                       database_->connectionString(), "--force"})
                  .exitCode,
              0);
  }

  void TearDown() override {
    pg_.reset();
    native_.reset();
    database_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // The first column of the first row, NULL when there is no row.
  static host::DbValue Scalar(host::Gateway& gateway, const std::string& sql,
                              const host::ParamRow& params = {}) {
    auto cursor = gateway.query(sql, params);
    if (!cursor->next()) return std::monostate{};
    return cursor->value(0);
  }
  static std::int64_t Count(host::Gateway& gateway, const std::string& table) {
    return std::get<std::int64_t>(Scalar(gateway, "select count(*) from " + table));
  }

  std::filesystem::path dir_;
  std::string path_;
  std::unique_ptr<host::Gateway> native_;
  std::optional<testsupport::PostgresDatabase> database_;
  std::unique_ptr<sqldb::OdbcGateway> pg_;
};

}  // namespace pgtest
