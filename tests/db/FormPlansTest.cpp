// Statistics cannot change what SQLite does with a declared form: on a ledger of three years,
// with no statistics, with those of ANALYZE (whole or sampled, and of the working table too) and
// with statistics that say something else of every index the forms read, each statement with a form
// runs its first form by the same plan. The statement as written is planned otherwise once the
// ledger is analyzed, which is what the forms are pinned against.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "DbFixture.h"
#include "data/SqliteForms.h"
#include "data/Statements.h"

namespace dbtest {
namespace {

void Exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << sql << ": " << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Statistics of an index, written over what ANALYZE found.
std::string Forged(const char* index, const char* stat) {
  return std::string("ANALYZE; DELETE FROM sqlite_stat1 WHERE idx = '") + index +
         "'; INSERT INTO sqlite_stat1 VALUES ((SELECT tbl_name FROM sqlite_master WHERE name = '" +
         index + "'), '" + index + "', '" + stat + "')";
}

struct Statistics {
  const char* name;
  std::string sql;  // run on the ledger before it is opened
};

const Statistics kStatistics[] = {
    {"those of ANALYZE", "ANALYZE"},
    {"those of a sampling ANALYZE", "PRAGMA analysis_limit = 50; ANALYZE"},
    {"those PRAGMA optimize leaves",
     "select count(*) from KJSNFA where NFA001 = '6001'; PRAGMA optimize"},
    {"a chart of two accounts", Forged("sqlite_autoindex_KJSNBA_1", "2 1")},
    {"a chart of millions", Forged("sqlite_autoindex_KJSNBA_1", "5000000 1")},
    {"one account holds a whole year",
     Forged("IX_KJSNFA_YEARGROUPS", "100000 100000 100000 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1")},
    {"every row a group of its own",
     Forged("IX_KJSNFA_YEARGROUPS", "100000 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1")},
    {"a table of ten rows", Forged("IX_KJSNFA_YEARGROUPS",
                                   "10 10 10 10 10 10 10 10 10 10 10 10 "
                                   "10 10 10 10 10 10")},
    {"most balances without amounts", Forged("IX_KJSNFA_NULLS", "100000 30000 3000 1")},
};

// Three years of a chart of 40 accounts, three codes each, several rows a period.
class FormPlans : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    db_.reset();
    Exec(path_, R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)
INSERT INTO KJSNBA (NBA001, NBA007, NBA008, NBA010, NBA030, NBA031)
SELECT CASE WHEN i <= 30 THEN '6' || printf('%03d', i) ELSE '1' || printf('%03d', i) END,
  CASE WHEN i <= 30 THEN '5' ELSE '1' END, CASE WHEN i % 2 THEN -1 ELSE 1 END, 'F',
  CASE WHEN i <= 28 THEN 'T' ELSE 'F' END, CASE WHEN i <= 30 THEN '4103' ELSE NULL END FROM n;
INSERT INTO KJSNBA (NBA001, NBA007, NBA008, NBA010, NBA030) VALUES ('4103', '4', -1, 'F', 'F');
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
INSERT INTO KJSNFA (NFA001, NFA002, NFA003, NFA006, NFA011, NFA012)
SELECT CASE WHEN i % 40 < 30 THEN '6' ELSE '1' END || printf('%03d', 1 + i % 40),
  CAST(2002 + i % 3 AS TEXT), printf('%02d', 1 + (i / 3) % 12), 'D' || (i / 7) % 3,
  CASE WHEN i % 11 = 0 THEN NULL ELSE (i * 37) % 1000 END, (i * 53) % 700 FROM n;
)sql");
  }

  // The plans of the statements with forms on a new connection, which reads the statistics;
  // the working table is made on it first, with lines, and analyzed when `analyzed`.
  std::vector<std::vector<std::string>> Plans(std::span<const data::StatementForm> forms,
                                              bool analyzed = false) {
    auto gateway = OpenWithForms(forms);
    gateway->execute(data::kCreateWorkTable);
    for (int line = 1; line <= 20; ++line)
      gateway->execute(
          "insert into #TMPNDB (NDB001, NDB002, NDB003, NDB005, NDB006) values ('01', "
          "'20041200000001', :L, '6001', 1)",
          {std::to_string(line)});
    if (analyzed) gateway->execute("ANALYZE temp");
    auto& sqlite = dynamic_cast<sqldb::SqliteGateway&>(*gateway);
    std::vector<std::vector<std::string>> plans;
    for (const data::StatementForm* form : kFirstForms) {
      if (!forms.empty()) {
        EXPECT_EQ(sqlite.sqliteText(form->statement), sqldb::NumberedFormText(*form)) << form->name;
      }
      plans.push_back(sqlite.queryPlan(form->statement));
    }
    return plans;
  }

  const data::StatementForm* const kFirstForms[3] = {
      &data::kSqliteBalances, &data::kSqliteNullBalances, &data::kSqliteWorkLinesByKey};
};

TEST_F(FormPlans, StatisticsDoNotChangeThePlanOfAForm) {
  const auto unanalyzed = Plans(data::DeclaredForms());
  const auto asWritten = Plans({});
  const std::string unanalyzedPath = path_;
  int copies = 0;
  for (const Statistics& statistics : kStatistics) {
    SCOPED_TRACE(statistics.name);
    path_ = dir_string() + "/analyzed" + std::to_string(++copies) + ".sqlite";
    std::filesystem::copy_file(unanalyzedPath, path_);
    Exec(path_, statistics.sql);
    const auto analyzed = Plans(data::DeclaredForms(), true);
    for (std::size_t s = 0; s < analyzed.size(); ++s)
      EXPECT_EQ(analyzed[s], unanalyzed[s]) << kFirstForms[s]->name;
    if (std::string(statistics.name) == "those of ANALYZE") {
      EXPECT_NE(Plans({})[1], asWritten[1])
          << "the check for balances without amounts as written keeps its plan: the ledger does "
             "not show what statistics do";
    }
  }
}

}  // namespace
}  // namespace dbtest
