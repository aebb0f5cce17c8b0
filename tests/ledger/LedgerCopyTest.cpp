// Copying a whole ledger to another database: every table row for row, a NULL as a NULL,
// amounts exact, a column that the target lacks named and left out; a copy that differs from
// its source is refused.
#include <gtest/gtest.h>

#include "app/DemoLedger.h"
#include "host/Errors.h"
#include "host/Transaction.h"
#include "ledger/LedgerCopy.h"
#include "support/LedgerContents.h"
#include "support/LedgerFixture.h"

namespace ledgertest {
namespace {

using testsupport::LedgerContents;
using testsupport::LedgerFixture;

std::vector<ledger::TableCopy> Copy(host::Gateway& source, host::Gateway& target) {
  host::Transaction transaction(target);
  auto copies = ledger::CopyLedgerTables(source, target);
  transaction.Commit();
  return copies;
}

// The demo company with what a copy must keep as it is: NULLs where columns have defaults,
// amounts at the column's limits, texts of several bytes a character.
void FillHardLedger(LedgerFixture& ledger) {
  runtime::FillDemoLedger(ledger.db());
  ledger.Exec(
      "insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA011, NFA012, NFA015, "
      "NFA017) values ('6001', '2004', '12', NULL, NULL, 9999999999.9999, -0.0001, NULL, 0.1)");
  ledger.Exec("insert into KJSNUA (NUA001, NUA002, NUA006) values ('09', '期间损益', NULL)");
  ledger.Exec(
      "insert into KJSNDA (NDA001, NDA002, NDA003, NDA007, NDA011, NDA901) values ('09', "
      "'20041200000001', '20041231', 0.3, NULL, '')");
}

TEST(LedgerCopy, CopiesEveryTableRowForRow) {
  LedgerFixture source(LedgerFixture::Contents::kTablesOnly);
  FillHardLedger(source);
  // Another tool's column the target lacks, and one of the host's columns the source lacks.
  source.Exec("alter table KJSNUA add column NUA099 varchar(4)");
  source.Exec("update KJSNUA set NUA099 = 'x'");
  source.Exec("alter table KJSNDA drop column NDA904");
  LedgerFixture target(LedgerFixture::Contents::kTablesOnly);

  const auto copies = Copy(source.db(), target.db());
  ASSERT_EQ(copies.size(), 9u);
  for (const auto& copy : copies) {
    SCOPED_TRACE(copy.table);
    EXPECT_EQ(copy.leftOut, copy.table == "KJSNUA" ? std::vector<std::string>{"NUA099"}
                                                   : std::vector<std::string>{});
  }
  EXPECT_EQ(copies[1].table, "KJSNFA");
  EXPECT_EQ(copies[1].rows, 649);

  // What the copy holds is the source but for the column left out; the one the source lacks
  // is NULL.
  auto nulls = target.db().query("select count(*) from KJSNDA where NDA904 is null");
  ASSERT_TRUE(nulls->next());
  EXPECT_EQ(std::get<std::int64_t>(nulls->value(0)), 3);
  nulls.reset();
  source.Exec("alter table KJSNUA drop column NUA099");
  target.Exec("alter table KJSNDA drop column NDA904");
  EXPECT_EQ(LedgerContents(target.db()), LedgerContents(source.db()));
}

// A target that loses a row, or changes an amount by the least it holds, as it writes.
class TamperingGateway : public host::Gateway {
 public:
  enum class Fault { kLosesARow, kChangesAnAmount };
  TamperingGateway(host::Gateway& inner, Fault fault) : inner_(inner), fault_(fault) {}
  host::Dialect dialect() const override { return inner_.dialect(); }
  void execute(const std::string& sql, const host::ParamRow& params = {}) override {
    if (fault_ == Fault::kLosesARow && !done_ && sql.rfind("insert into KJSNFA", 0) == 0) {
      done_ = true;
      return;
    }
    host::ParamRow changed = params;
    if (fault_ == Fault::kChangesAnAmount && !done_ && sql.rfind("insert into KJSNDB", 0) == 0)
      for (auto& value : changed)
        if (auto amount = std::get_if<host::Decimal>(&value); amount && !done_) {
          *amount = *amount + host::Decimal::FromUnits(1);
          done_ = true;
        }
    inner_.execute(sql, changed);
  }
  std::unique_ptr<host::Cursor> query(const std::string& sql,
                                      const host::ParamRow& params = {}) override {
    return inner_.query(sql, params);
  }
  void begin() override { inner_.begin(); }
  void commit() override { inner_.commit(); }
  void rollback() override { inner_.rollback(); }
  bool inTransaction() const override { return inner_.inTransaction(); }

 private:
  host::Gateway& inner_;
  Fault fault_;
  bool done_ = false;
};

TEST(LedgerCopy, ACopyThatDiffersFromItsSourceIsRefused) {
  struct Case {
    TamperingGateway::Fault fault;
    const char* said;
  };
  for (const Case& c : {Case{TamperingGateway::Fault::kLosesARow,
                             "the copy of KJSNFA differs from its source: 648 rows in the source"},
                        Case{TamperingGateway::Fault::kChangesAnAmount,
                             "the copy of KJSNDB differs from its source: the sum of NDB"}}) {
    SCOPED_TRACE(c.said);
    LedgerFixture source(LedgerFixture::Contents::kTablesOnly);
    runtime::FillDemoLedger(source.db());
    LedgerFixture target(LedgerFixture::Contents::kTablesOnly);
    TamperingGateway tampering(target.db(), c.fault);
    const std::string before = LedgerContents(target.db());
    try {
      Copy(source.db(), tampering);
      ADD_FAILURE() << "a copy that differs was taken";
    } catch (const host::HostError& error) {
      EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << error.what();
    }
    EXPECT_EQ(LedgerContents(target.db()), before);
  }
}

TEST(LedgerCopy, EveryNumericColumnIsSummed) {
  LedgerFixture ledger(LedgerFixture::Contents::kTablesOnly);
  for (const char* table : {"KJSNBA", "KJSNFA", "KJSNUA", "KJSNAB", "KJSNDA", "KJSNDB", "HOSTPARAM",
                            "HOSTCONFIRM", "HOSTCLOSE"}) {
    std::vector<std::string> numeric;
    auto cursor = ledger.db().query("select name, type from pragma_table_info(:T)", {table});
    while (cursor->next())
      if (std::get<std::string>(cursor->value(1)).rfind("NUMERIC", 0) == 0)
        numeric.push_back(std::get<std::string>(cursor->value(0)));
    EXPECT_EQ(ledger::AmountColumns(table), numeric) << table;
  }
}

}  // namespace
}  // namespace ledgertest
