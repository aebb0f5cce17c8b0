// The ODBC backend through a real driver manager and driver: values bound with their types,
// result fields typed as on the embedded backend, the write checks, transactions.
#include <gtest/gtest.h>

#include "host/Errors.h"
#include "odbc/OdbcFixture.h"

namespace odbctest {
namespace {

TEST_F(OdbcLedgerTest, ReadsTheProductFromTheDriver) {
  EXPECT_EQ(odbc_->productName(), "SQLite");
  EXPECT_EQ(odbc_->dialect(), host::Dialect::Sqlite);
  odbc_->execute("insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (:A, :B, :C)",
                 {7, std::string("CFA002"), std::string("2004")});
  auto cursor = odbc_->query("select PVALUE from HOSTPARAM where PNODE = :A", {7});
  ASSERT_TRUE(cursor->next());
  EXPECT_EQ(std::get<std::string>(cursor->value(0)), "2004");
  EXPECT_FALSE(cursor->next());
}

}  // namespace
}  // namespace odbctest
