#pragma once
// A forward cursor over an ODBC statement with typed fields. A field's type and data size
// come from the driver's description of the column (a varchar(14) column reports 15); through
// the compatibility layer, a select item that tells its type (a sum, max of a column, a
// literal) decides, as on the embedded backend, and its name is given as the statement spells
// it.
#include <sql.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Gateway.h"
#include "sql/OdbcConnection.h"
#include "sql/TsqlCompat.h"

namespace sqldb {

class OdbcCursor final : public host::Cursor {
 public:
  // Takes the executed statement; raises on a driver error.
  OdbcCursor(std::shared_ptr<OdbcConnection> connection, std::unique_ptr<OdbcStatementLease> lease,
             std::shared_ptr<const Translation> translation, std::string statement);

  const std::vector<host::FieldInfo>& fields() const override { return fields_; }
  bool next() override;
  const host::DbValue& value(std::size_t column) const override;
  void takeRow(std::vector<host::DbValue>& row) override;

 private:
  host::FieldInfo describe(SQLUSMALLINT column, std::size_t count) const;
  // A result column's name as the statement asks for it, whatever case the product folds it to.
  std::string AskedName(const std::string& given, SQLUSMALLINT column, std::size_t count) const;
  void readRow();

  std::shared_ptr<OdbcConnection> connection_;
  std::unique_ptr<OdbcStatementLease> lease_;
  std::shared_ptr<const Translation> translation_;
  std::string statement_;
  std::vector<host::FieldInfo> fields_;
  std::vector<host::DbValue> row_;
  bool done_ = false;
};

// The text in `column` (from 1) of the current row, read in pieces of any length; nullopt
// for NULL.
std::optional<std::string> ReadOdbcText(OdbcConnection& connection, SQLHSTMT stmt,
                                        SQLUSMALLINT column, const std::string& statement);

}  // namespace sqldb
