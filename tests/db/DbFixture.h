#pragma once
// A fresh ledger file per test, in a directory of its own that is removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/Gateway.h"
#include "sql/SqliteGateway.h"
#include "sql/SqliteLedger.h"

namespace dbtest {

// A value with its kind, so that 1, 1.0 and '1' read apart: "NULL", "i1", "d1", "s1".
inline std::string ShowValue(const host::DbValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return "NULL";
  if (auto i = std::get_if<std::int64_t>(&value)) return "i" + std::to_string(*i);
  if (auto d = std::get_if<double>(&value)) {
    char buffer[64];
    return "d" + std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, *d).ptr);
  }
  return "s" + std::get<std::string>(value);
}

// Every field of every row left in `cursor`, a text a row, in the order of the result.
inline std::vector<std::string> RowTexts(host::Cursor& cursor) {
  std::vector<std::string> rows;
  while (cursor.next()) {
    std::string row;
    for (std::size_t c = 0; c < cursor.fields().size(); ++c)
      row += ShowValue(cursor.value(c)) + "|";
    rows.push_back(row);
  }
  return rows;
}

class LedgerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() / ("voldb_" + std::to_string(::getpid()) + "_" +
                                                     info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "ledger.sqlite").string();
    sqldb::CreateSqliteLedger(path_, false);
    db_ = sqldb::OpenSqliteGateway(path_);
  }
  void TearDown() override {
    db_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::string dir_string() const { return dir_.string(); }

  // A second connection to the same file.
  std::unique_ptr<host::Gateway> OpenAnother(int busyTimeoutMs = 15000) {
    sqldb::SqliteOptions options;
    options.busyTimeoutMs = busyTimeoutMs;
    return sqldb::OpenSqliteGateway(path_, options);
  }

  // The first column of the first row, NULL when there is no row.
  host::DbValue Scalar(const std::string& sql, const host::ParamRow& params = {}) {
    auto cursor = db_->query(sql, params);
    if (!cursor->next()) return std::monostate{};
    return cursor->value(0);
  }

  std::filesystem::path dir_;
  std::string path_;
  std::unique_ptr<host::Gateway> db_;
};

}  // namespace dbtest
