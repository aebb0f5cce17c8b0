#include "DbFixture.h"

namespace dbtest {
namespace {

class ExactSum : public LedgerTest {
 protected:
  void Balance(const std::string& account, const std::string& period, double debit, double credit) {
    db_->execute(
        "insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012) values (:A, '2004', :P, :D, "
        ":C)",
        {account, period, debit, credit});
  }
};

TEST_F(ExactSum, TenthsThatCancelSumToZeroAndHavingDropsTheGroup) {
  Balance("A", "01", 0.10, 0);
  Balance("A", "02", 0.20, 0);
  Balance("A", "03", 0, 0.30);
  Balance("B", "01", 0.10, 0);
  Balance("B", "02", 0.20, 0);
  EXPECT_EQ(std::get<double>(Scalar("select sum(NFA011-NFA012) from KJSNFA where NFA001 = 'A'")),
            0.0);
  EXPECT_EQ(std::get<double>(Scalar("select sum(NFA011) - 0.30 from KJSNFA where NFA001 = 'A'")),
            0.0);
  auto groups = db_->query(
      "select NFA001, sum(NFA011-NFA012) AS BB from KJSNFA group by NFA001 HAVING "
      "SUM(NFA011-NFA012) <> 0");
  ASSERT_TRUE(groups->next());
  EXPECT_EQ(std::get<std::string>(groups->value(0)), "B");
  EXPECT_EQ(std::get<double>(groups->value(1)), 0.3);
  EXPECT_FALSE(groups->next());
}

TEST_F(ExactSum, LargeAmountsKeepTheirLastDecimal) {
  // a - b of two large reals is off in the last bits; summed by decimal value it is exact.
  Balance("A", "01", 9999999999.9999, 9999999999.9998);
  Balance("A", "02", 0, 0.0001);
  EXPECT_EQ(std::get<double>(Scalar("select sum(NFA011-NFA012) from KJSNFA")), 0.0);
  EXPECT_EQ(std::get<double>(Scalar("select sum(NFA011) from KJSNFA")), 9999999999.9999);
}

TEST_F(ExactSum, NullsAreSkippedAndNoValueIsNull) {
  db_->execute(
      "insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012) values ('A', '2004', '01', 5, "
      "NULL)");
  db_->execute(
      "insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012) values ('A', '2004', '02', 2.5, "
      "1)");
  // The row with a NULL credit has no a - b, as in SQL.
  EXPECT_EQ(std::get<double>(Scalar("select sum(NFA011-NFA012) from KJSNFA")), 1.5);
  EXPECT_EQ(std::get<double>(Scalar("select sum(NFA012) from KJSNFA")), 1.0);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(
      Scalar("select sum(NFA011) from KJSNFA where NFA001 = 'none'")));
  // Integers sum as integers: no rounding through a double on the way.
  db_->execute("insert into HOSTPARAM (PNODE, PKEY) values (9007199254740993, 'A'), (1, 'B')");
  EXPECT_EQ(std::get<std::int64_t>(Scalar("select sum(PNODE) + 0 from HOSTPARAM")),
            9007199254740994);
}

}  // namespace
}  // namespace dbtest
