#pragma once
// An in-memory database gateway for unit tests. Queries answer with results the test sets
// up (by a fragment of the SQL text, else a default result); statements and queries are
// recorded with their parameters; a hook can make any call fail.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/Gateway.h"
#include "host/ResultPacket.h"

namespace testsupport {

class FakeGateway : public host::Gateway {
 public:
  struct Call {
    std::string sql;
    host::ParamRow params;
  };

  // A result of one integer column "N" with `count` rows (1, 2, ...): a main query of N rows.
  static host::ResultData Rows(int count);
  // A result of text columns `names` holding `rows` (no NULLs; build a ResultData for those).
  static host::ResultData Texts(const std::vector<std::string>& names,
                                const std::vector<std::vector<std::string>>& rows);

  // A query whose text contains `fragment` answers with `result` (first match in order).
  void AddResult(std::string fragment, host::ResultData result);
  // The answer to any other query (empty: no fields, no rows).
  host::ResultData defaultResult;

  // Called before a statement or query runs; throw from it to make that call fail.
  std::function<void(const Call&)> onExecute;
  std::function<void(const Call&)> onQuery;

  std::vector<Call> executed;
  std::vector<Call> queried;
  int begins = 0;
  int commits = 0;
  int rollbacks = 0;
  host::Dialect dialectValue = host::Dialect::SqlServer;

  host::Dialect dialect() const override { return dialectValue; }
  void execute(const std::string& sql, const host::ParamRow& params = {}) override;
  std::unique_ptr<host::Cursor> query(const std::string& sql,
                                      const host::ParamRow& params = {}) override;
  void begin() override;
  void commit() override;
  void rollback() override;
  bool inTransaction() const override { return inTransaction_; }

 private:
  std::vector<std::pair<std::string, host::ResultData>> results_;
  bool inTransaction_ = false;
};

}  // namespace testsupport
