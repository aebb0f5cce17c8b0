#pragma once
// A fresh ledger file per test, in a directory of its own that is removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/Forms.h"
#include "host/Gateway.h"
#include "sql/DeclaredForms.h"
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

// The names, types and sizes of the fields, then every row left, in the order of the result.
inline std::vector<std::string> FieldsAndRows(host::Cursor& cursor) {
  std::string header;
  for (const auto& f : cursor.fields())
    header += f.name + ":" + std::to_string(static_cast<int>(f.type)) + ":" +
              std::to_string(f.dataSize) + " ";
  std::vector<std::string> out{header};
  for (std::string& row : RowTexts(cursor)) out.push_back(std::move(row));
  return out;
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

  // A connection that may run the declared forms `forms` only; none: every statement runs as
  // written.
  std::unique_ptr<host::Gateway> OpenWithForms(std::span<const data::StatementForm> forms) {
    sqldb::SqliteOptions options;
    options.forms = forms;
    return sqldb::OpenSqliteGateway(path_, options);
  }

  // A connection that runs `form` and no other; it fails the test when the ledger does not
  // meet the form's needs, and the comparison would be of the statement as written with itself.
  // `prepare` makes what the statement reads on the connection (a temporary table).
  std::unique_ptr<host::Gateway> OnlyForm(
      const data::StatementForm& form,
      const std::function<void(host::Gateway&)>& prepare = [](host::Gateway&) {}) {
    auto gateway = OpenWithForms(std::span(&form, 1));
    prepare(*gateway);
    EXPECT_EQ(dynamic_cast<sqldb::SqliteGateway&>(*gateway).sqliteText(form.statement),
              sqldb::NumberedFormText(form))
        << form.name << " is not run on this ledger";
    return gateway;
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
