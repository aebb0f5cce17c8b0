// The read-back of a voucher's working lines gives the same rows in the same order whether
// SQLite runs it as written or in either of its declared forms, on working lines written with
// literals as another tool might: lines of one account and direction that differ in a code or a
// rate, NULL and empty codes, codes that differ in case only, equal groups, counter-lines.
#include <cstdint>
#include <string>
#include <vector>

#include "DbFixture.h"
#include "data/SqliteForms.h"
#include "data/Statements.h"
#include "support/LedgerCopy.h"

namespace dbtest {
namespace {

// Two vouchers of 300 working lines each on the connection's working table.
void WriteWorkLines(host::Gateway& db) {
  db.execute(data::kCreateWorkTable);
  std::uint32_t seed = 4242;
  auto next = [&seed](std::uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  const char* accounts[] = {"6001", "6401", "4103", "410302"};
  const char* codes[] = {"NULL", "''", "'C1'", "'C2'", "'c1'", "'é'", "'ā'"};
  db.begin();
  for (const char* number : {"20041200000001", "20041200000002"})
    for (int line = 1; line <= 300; ++line) {
      db.execute(std::string("insert into #TMPNDB (NDB001, NDB002, NDB003, NDB005, NDB006, "
                             "NDB007, NDB008, NDB009, NDB010, NDB011, NDB012, NDB013, NDB014, "
                             "NDB015, NDB016, NDB027, NDB028) values ('01', '") +
                 number + "', '" + std::to_string(line) + "', '" + accounts[next(4)] + "', " +
                 (next(2) ? "1" : "-1") + ", '" + (next(3) ? "RMB" : "USD") + "', " +
                 (next(2) ? "1" : "6.5") + ", " + std::to_string(next(1000)) + ".25, " +
                 std::to_string(next(1000)) + ".5, " + codes[next(7)] + ", " + codes[next(7)] +
                 ", " + codes[next(3)] + ", " + std::to_string(next(3)) + ", " +
                 std::to_string(next(2)) + ".5, " + codes[next(3)] + ", " + codes[next(2)] + ", '" +
                 (next(2) ? "1" : "2") + "')");
    }
  db.commit();
}

class WorkLinesForms : public LedgerTest {};

struct Ledger {
  const char* encoding;
  std::vector<const data::StatementForm*> forms;  // those whose needs it meets
};

TEST_F(WorkLinesForms, SameRowsInTheSameOrderAsTheStatementAsWritten) {
  const Ledger ledgers[] = {
      {"UTF-8", {&data::kSqliteWorkLinesByKey, &data::kSqliteWorkLinesByColumns}},
      {"UTF-16le", {&data::kSqliteWorkLinesByColumns}}};
  const std::string made = path_;
  for (const Ledger& ledger : ledgers) {
    SCOPED_TRACE(ledger.encoding);
    if (std::string(ledger.encoding) != "UTF-8") {
      db_.reset();
      path_ = dir_string() + "/" + ledger.encoding + ".sqlite";
      testsupport::CopyLedgerInEncoding(made, path_, ledger.encoding);
    }
    auto plain = OpenWithForms({});
    WriteWorkLines(*plain);
    for (const data::StatementForm* form : ledger.forms) {
      SCOPED_TRACE(form->name);
      auto gateway = OnlyForm(*form, WriteWorkLines);
      for (const char* number : {"20041200000001", "20041200000002", "20041200000003"}) {
        const host::ParamRow voucher{std::string("01"), std::string(number)};
        const auto rows = FieldsAndRows(*gateway->query(data::kSelectWorkLines, voucher));
        EXPECT_EQ(rows, FieldsAndRows(*plain->query(data::kSelectWorkLines, voucher)));
        if (number[13] != '3') {
          EXPECT_GT(rows.size(), 100u) << "lines of the voucher merge, but not all of them";
        }
      }
    }
  }
}

// A condition that mixes OR with AND is the statement's as written: AND binds first. The texts
// are next to the read-back, which has a form, and must not be taken for it.
TEST_F(WorkLinesForms, AConditionOfOrAndAndIsReadAsWritten) {
  WriteWorkLines(*db_);
  const std::string select =
      "select NDB005,NDB006,NDB007,sum(NDB010) AS BB,NDB011 from #TMPNDB where ";
  const std::string grouped = " group by NDB005,NDB006,NDB007,NDB011 order by NDB006 desc, NDB005";
  const host::ParamRow values{std::string("20041200000001"), std::string("01"),
                              std::string("6001")};
  auto rows = [&](const std::string& condition) {
    return FieldsAndRows(*db_->query(select + condition + grouped, values));
  };
  const auto written = rows("NDB002=:NDB002 or NDB001=:NDB001 and NDB005=:NDB005");
  EXPECT_EQ(written, rows("(NDB002=:NDB002 or (NDB001=:NDB001 and NDB005=:NDB005))"));
  EXPECT_NE(written, rows("((NDB002=:NDB002 or NDB001=:NDB001) and NDB005=:NDB005)"));
  EXPECT_GT(written.size(), 10u);
}

}  // namespace
}  // namespace dbtest
