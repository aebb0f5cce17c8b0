#pragma once
// A forward cursor over a SQLite statement with typed fields. A field's type comes from the
// column's declared type, else from what the select item is (sum, max of a column, a
// literal), else from the first row's value.
#include <memory>
#include <string>
#include <vector>

#include "host/Gateway.h"
#include "sql/SqliteConnection.h"
#include "sql/TsqlCompat.h"

namespace sqldb {

class SqliteCursor final : public host::Cursor {
 public:
  // Takes the bound statement and steps to the first row; raises on a database error.
  SqliteCursor(std::shared_ptr<SqliteConnection> connection, std::unique_ptr<StatementLease> lease,
               std::shared_ptr<const Translation> translation, std::string statement);

  const std::vector<host::FieldInfo>& fields() const override { return fields_; }
  bool next() override;
  const host::DbValue& value(std::size_t column) const override;
  void takeRow(std::vector<host::DbValue>& row) override;

 private:
  host::FieldInfo describe(int column, bool haveRow) const;
  void readRow();

  std::shared_ptr<SqliteConnection> connection_;
  // Before the lease, which reads the translation's text until it is gone.
  std::shared_ptr<const Translation> translation_;
  std::unique_ptr<StatementLease> lease_;
  std::string statement_;
  bool utf8_;  // the ledger stores its texts in UTF-8
  std::vector<host::FieldInfo> fields_;
  std::vector<host::DbValue> row_;
  bool firstPending_ = false;  // stepped onto the first row, not yet handed out
  bool done_ = false;
};

}  // namespace sqldb
