/*
 * Checks what creating a ledger does to a file already there, and what the created tables promise.
 * The two creation tests insert a row, release the connection, create at the same path and reopen:
 * the row count then tells whether the old file survived. The other tests work on the fixture's
 * open ledger, one probing column names and one the key of the voucher lines.
 */
#include <filesystem>
#include <fstream>

#include "DbFixture.h"
#include "host/Errors.h"

namespace dbtest {
namespace {

class Ledger : public LedgerTest {};

TEST_F(Ledger, ExistingFileIsKeptWithoutForce) {
  db_->execute("insert into KJSNUA (NUA001) values ('01')");
  // The connection is released first, so the creation meets a ledger that this test no longer
  // holds open.
  db_.reset();
  try {
    sqldb::CreateSqliteLedger(path_, false);
    FAIL() << "overwrote a ledger";
  } catch (const host::DbError& e) {
    EXPECT_EQ(std::string(e.what()), "Ledger exists: " + path_ + " (use --force)");
  }
  db_ = sqldb::OpenSqliteGateway(path_);
  EXPECT_EQ(std::get<std::int64_t>(Scalar("select count(*) from KJSNUA")), 1);
}

TEST_F(Ledger, ForceStartsAfreshWithoutOldJournals) {
  db_->execute("insert into KJSNUA (NUA001) values ('01')");
  db_.reset();
  std::ofstream(path_ + "-wal") << "stale";
  sqldb::CreateSqliteLedger(path_, true);
  db_ = sqldb::OpenSqliteGateway(path_);
  EXPECT_EQ(std::get<std::int64_t>(Scalar("select count(*) from KJSNUA")), 0);
}

// Every column the carry-forward and the host name, readable in every table.
TEST_F(Ledger, TablesHoldTheNamedColumns) {
  const char* selects[] = {
      "select NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA012, NBA013, NBA015, NBA017, "
      "NBA018, NBA019, NBA023, NBA030, NBA031 from KJSNBA",
      "select NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, NFA011, "
      "NFA012, NFA015, NFA016, NFA017, NFA018 from KJSNFA",
      "select NUA001, NUA002, NUA006, NUA007, NUA016 from KJSNUA",
      "select NAB001, NAB002, NAB003, NAB004 from KJSNAB",
      "select NDA001, NDA002, NDA003, NDA004, NDA005, NDA006, NDA007, NDA008, NDA009, NDA010, "
      "NDA011, NDA012, NDA013, NDA014, NDA015, NDA016, NDA017, NDA018, NDA019, NDA020 from KJSNDA",
      "select NDB001, NDB002, NDB003, NDB004, NDB005, NDB006, NDB007, NDB008, NDB009, NDB010, "
      "NDB011, NDB012, NDB013, NDB014, NDB015, NDB016, NDB017, NDB018, NDB019, NDB020, NDB021, "
      "NDB022, NDB027 from KJSNDB",
      "select PNODE, PKEY, PVALUE from HOSTPARAM",
      "select CNF001, CNF002, CNF003, CNF004, CNF005, CNF006, CNF007 from HOSTCONFIRM"};
  // No rows are needed: a column the table lacks already makes the query throw, and the failure
  // prints the select concerned.
  for (const char* select : selects) EXPECT_NO_THROW(db_->query(select)) << select;
}

TEST_F(Ledger, VoucherLinesAreKeyedByTypeNumberAndLine) {
  const char* insert = "insert into KJSNDB (NDB001, NDB002, NDB003) values (:A, :B, :C)";
  db_->execute(insert, {"01", "20040500000001", "001"});
  db_->execute(insert, {"01", "20040500000001", "002"});
  db_->execute(insert, {"02", "20040500000001", "001"});
  EXPECT_THROW(db_->execute(insert, {"01", "20040500000001", "001"}), host::DuplicateKeyError);
}

}  // namespace
}  // namespace dbtest
