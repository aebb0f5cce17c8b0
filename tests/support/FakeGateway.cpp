/*
 * Answers queries from results held in memory and keeps the SQL it was given. Both execute and
 * query build a Call, run the hook and only then record it, so a call that its hook fails by
 * throwing leaves no record. The transaction methods work on one flag and three counters and do
 * not touch the results.
 */
#include "support/FakeGateway.h"

#include "host/Errors.h"

namespace testsupport {

host::ResultData FakeGateway::Rows(int count) {
  host::ResultData data;
  data.fields.push_back({"N", host::FieldType::Integer, 4});
  for (int i = 1; i <= count; ++i) data.rows.push_back({host::DbValue(std::int64_t{i})});
  return data;
}

host::ResultData FakeGateway::Texts(const std::vector<std::string>& names,
                                    const std::vector<std::vector<std::string>>& rows) {
  host::ResultData data;
  for (const auto& name : names) data.fields.push_back({name, host::FieldType::Text, 0});
  for (const auto& row : rows) {
    std::vector<host::DbValue> values;
    for (const auto& text : row) values.emplace_back(text);
    data.rows.push_back(std::move(values));
  }
  return data;
}

void FakeGateway::AddResult(std::string fragment, host::ResultData result) {
  results_.emplace_back(std::move(fragment), std::move(result));
}

void FakeGateway::execute(const std::string& sql, const host::ParamRow& params) {
  Call call{sql, params};
  if (onExecute) onExecute(call);
  executed.push_back(std::move(call));
}

std::unique_ptr<host::Cursor> FakeGateway::query(const std::string& sql,
                                                 const host::ParamRow& params) {
  Call call{sql, params};
  if (onQuery) onQuery(call);
  queried.push_back(std::move(call));
  // Results are tried in the order they were added, so a narrow fragment must be added before a
  // wider one that it contains, or the wider one answers first.
  for (const auto& [fragment, result] : results_) {
    if (sql.find(fragment) != std::string::npos)
      return std::make_unique<host::MemoryCursor>(result);
  }
  return std::make_unique<host::MemoryCursor>(defaultResult);
}

void FakeGateway::begin() {
  if (inTransaction_) throw host::DbError("A transaction is already open");
  inTransaction_ = true;
  ++begins;
}

void FakeGateway::commit() {
  if (!inTransaction_) throw host::DbError("No transaction is open");
  inTransaction_ = false;
  ++commits;
}

// Unlike commit, this accepts a call with no open transaction and still counts it.
void FakeGateway::rollback() {
  inTransaction_ = false;
  ++rollbacks;
}

}  // namespace testsupport
