/*
 * Takes the working table and one voucher header through the gateway: the table is dropped and
 * made twice, the header is inserted in a transaction, and its number is read back after the
 * commit.
 */
#include "DbFixture.h"
#include "data/Statements.h"

namespace dbtest {

class Smoke : public LedgerTest {};

TEST_F(Smoke, WorkTableRoundTrip) {
  db_->execute(data::kDropWorkTableIfExists);
  db_->execute(data::kCreateWorkTable);
  // The first drop ran before this test had made the table; this one finds it there.
  db_->execute(data::kDropWorkTableIfExists);
  db_->execute(data::kCreateWorkTable);
  db_->begin();
  db_->execute(data::kInsertHeader, {"01",       "20040100000001",
                                     "20040131", 0,
                                     "",         "",
                                     0,          0,
                                     "admin",    "",
                                     "F",        "",
                                     "F",        "",
                                     "R",        "",
                                     "",         "F",
                                     "F",        "2"});
  db_->commit();
  // The alias is in T-SQL form, MAXNO = max(...), and must come back as the column's name.
  auto cursor = db_->query(
      " select MAXNO = max(NDA002) from KJSNDA where NDA002 like :STEM escape '\\' and "
      "NDA001=:NDA001 ",
      {"200401%", "01"});
  ASSERT_EQ(cursor->fields().size(), 1u);
  EXPECT_EQ(cursor->fields()[0].name, "MAXNO");
  EXPECT_EQ(cursor->fields()[0].dataSize, 15);
  ASSERT_TRUE(cursor->next());
  EXPECT_EQ(std::get<std::string>(cursor->value(0)), "20040100000001");
}

}  // namespace dbtest
