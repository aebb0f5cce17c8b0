// The declared forms: each is of a statement that the carry-forward or the close sends as it
// stands, so that a statement edited without its form shows here and not as a slow run; each
// binds its statement's values; a ledger that volhost makes runs the first form of every
// statement, and a ledger that does not meet a form's needs (its index missing or another, a
// join key that is no key under the collation the join compares with) runs the statement as
// written.
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include "DbFixture.h"
#include "app/DemoLedger.h"
#include "data/SchemaSqlite.h"
#include "data/SqliteForms.h"
#include "data/Statements.h"
#include "host/Errors.h"
#include "ledger/Closing.h"
#include "sql/TsqlTokenizer.h"
#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"
#include "support/RecordingGateway.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace dbtest {
namespace {

// The statement texts in a record of RecordingGateway, without their values.
std::set<std::string> SentTexts(const std::vector<std::string>& record) {
  std::set<std::string> texts;
  for (const std::string& entry : record) {
    const std::size_t space = entry.find(' ');
    if (space == std::string::npos) continue;  // begin, commit
    texts.insert(entry.substr(space + 1, entry.find("\n    ") - space - 1));
  }
  return texts;
}

TEST(DeclaredForms, AreOfStatementsThatTheRunsSendAsTheyStand) {
  testsupport::LedgerFixture ledger(testsupport::LedgerFixture::Contents::kTablesOnly);
  runtime::FillDemoLedger(ledger.db());
  std::vector<std::string> record;
  {
    testsupport::LedgerSession session(ledger, [&record](std::unique_ptr<host::Gateway> inner) {
      return std::make_unique<testsupport::RecordingGateway>(std::move(inner), record);
    });
    testsupport::RunUnattended(session, "20041231", "CLI");
    ASSERT_FALSE(session.session().errorReached()) << session.session().errors().front();
  }
  {
    testsupport::RecordingGateway close(sqldb::OpenSqliteGateway(ledger.path()), record);
    ledger::ObstaclesToClosing(close, {"2004", "12", "20041201", "20041231"}, true);
  }
  // A month of more balance rows than one voucher takes, and one whose profit account the
  // chart lacks, send what the demo's does not.
  const auto recordRun = [&record](testsupport::LedgerFixture& other) {
    testsupport::LedgerSession session(other, [&record](std::unique_ptr<host::Gateway> inner) {
      return std::make_unique<testsupport::RecordingGateway>(std::move(inner), record);
    });
    testsupport::RunUnattended(session, "20040131", "CLI");
  };
  {
    testsupport::LedgerFixture many;
    many.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
    many.AddAccount({.code = "5101", .profitAccount = "3131", .customer = "T"});
    many.db().begin();
    for (int i = 0; i < 500; ++i)
      many.AddBalance({.account = "5101", .credit = 1, .customer = "C" + std::to_string(1000 + i)});
    many.db().commit();
    recordRun(many);
    testsupport::LedgerFixture missing;
    missing.AddAccount({.code = "5101", .profitAccount = "3999"});
    missing.AddBalance({.account = "5101", .credit = 1});
    EXPECT_THROW(recordRun(missing), host::RefusedError);
  }
  const std::set<std::string> sent = SentTexts(record);
  for (const data::StatementForm& form : data::DeclaredForms())
    EXPECT_TRUE(sent.count(form.statement))
        << "The declared form '" << form.name << "' is of a statement that no run sends as it "
        << "stands: was the statement edited without its form (data/FormStatements.h)?\n"
        << form.statement;
}

TEST(DeclaredForms, BindTheValuesOfTheirStatements) {
  for (const data::StatementForm& form : data::DeclaredForms()) {
    SCOPED_TRACE(form.name);
    const std::string text = sqldb::NumberedFormText(form);
    for (const sqldb::Token& token : sqldb::TokenizeTsql(text))
      EXPECT_NE(token.kind, sqldb::TokenKind::Param) << text;
    EXPECT_EQ(text.find("?1") != std::string::npos,
              std::string(form.statement).find(':') != std::string::npos)
        << text;
  }
  struct Broken {
    const char* name;
    const char* statement;
    const char* text;
  };
  const Broken broken[] = {
      {"names a placeholder that its statement lacks", "select 1 where 1 = :A",
       "select 1 where 1 = :B"},
      {"leaves one out", "select 1 where 1 = :A and 2 = :B", "select 1 where 2 = :B"},
      {"is of a statement that names one twice", "select 1 where 1 = :A or 2 = :A",
       "select 1 where :A in (1, 2)"},
      {"binds a value of its own", "select 1 where 1 = :A", "select 1 where 1 = :A and 2 = ?"},
      {"binds one by a number", "select 1 where 1 = :A", "select 1 where 1 = :A or 2 = ?1"},
      {"binds one by another name", "select 1 where 1 = :A", "select 1 where 1 = :A or 2 = @A"},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.name);
    const data::StatementForm form{b.name, data::Backend::Sqlite, b.statement, b.text};
    EXPECT_THROW(sqldb::NumberedFormText(form), host::DbError);
  }
  const data::StatementForm form{"two", data::Backend::Sqlite, "select :A, :B",
                                 "select :b, :a, :B"};
  EXPECT_EQ(sqldb::NumberedFormText(form), "select ?2, ?1, ?2");
}

TEST(DeclaredForms, IndexesCompareByTheirTokens) {
  EXPECT_TRUE(
      sqldb::SameTokens(VOLDA_SQLITE_INDEX_NULLS,
                        "create index ix_kjsnfa_nulls on KJSNFA(NFA002,NFA003,NFA001) -- x\n"
                        "where NFA011 is null or NFA012 is null or NFA015 is null or "
                        "NFA016 is null or NFA017 is null or NFA018 is null"));
  EXPECT_FALSE(sqldb::SameTokens(
      VOLDA_SQLITE_INDEX_NULLS, "CREATE INDEX IX_KJSNFA_NULLS ON KJSNFA (NFA002, NFA003, NFA001)"));
  EXPECT_FALSE(sqldb::SameTokens("CREATE INDEX X ON T (A) WHERE B = 'x'",
                                 "CREATE INDEX X ON T (A) WHERE B = 'X'"));
}

// A ledger file made by another tool from the ledger schema with some changes: each a text of
// the schema replaced, or statements run after it.
struct LedgerVariant {
  const char* name;
  const char* from = "";  // replaced in the schema
  const char* to = "";
  const char* after = "";  // run after the schema
  // The form that each statement runs, by name; nullptr: the statement as written.
  const char* balances = "balances by year";
  const char* nulls = "null balances";
  const char* encoding = "UTF-8";
  const char* workLines = "working lines by one key";
};

void MakeLedger(const std::string& path, const LedgerVariant& variant) {
  std::string schema = data::kSqliteLedgerSchema;
  if (*variant.from) {
    const std::size_t at = schema.find(variant.from);
    ASSERT_NE(at, std::string::npos) << variant.from;
    schema.replace(at, std::string(variant.from).size(), variant.to);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const std::string script = std::string("PRAGMA encoding = '") + variant.encoding + "'; BEGIN; " +
                             schema + "; " + variant.after + "; COMMIT;";
  const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

const LedgerVariant kVariants[] = {
    {"the ledger volhost makes"},
    {"no index of the years", "", "", "DROP INDEX IX_KJSNFA_YEARGROUPS", nullptr},
    {"an index of the years on other columns", "", "",
     "DROP INDEX IX_KJSNFA_YEARGROUPS; CREATE INDEX IX_KJSNFA_YEARGROUPS ON KJSNFA (NFA001)",
     nullptr},
    {"an index of the NULL amounts on other rows", "", "",
     "DROP INDEX IX_KJSNFA_NULLS; CREATE INDEX IX_KJSNFA_NULLS ON KJSNFA (NFA002, NFA003, NFA001) "
     "WHERE NFA011 is null",
     "balances by year", nullptr},
    {"accounts without a key", "NBA001 varchar(10) NOT NULL PRIMARY KEY",
     "NBA001 varchar(10) NOT NULL", "", nullptr, nullptr},
    // The forms read the chart by the index of its key: another index is not it.
    {"accounts keyed by a unique index of their own", "NBA001 varchar(10) NOT NULL PRIMARY KEY",
     "NBA001 varchar(10) NOT NULL", "CREATE UNIQUE INDEX UX_KJSNBA ON KJSNBA (NBA001)", nullptr,
     nullptr},
    {"account codes of the balances compared without case", "NFA001 varchar(10) NOT NULL,",
     "NFA001 varchar(10) NOT NULL COLLATE NOCASE,", "", nullptr, nullptr},
    {"account codes of the balances compared without trailing blanks",
     "NFA001 varchar(10) NOT NULL,", "NFA001 varchar(10) NOT NULL COLLATE RTRIM,", "", nullptr,
     nullptr},
    {"departments compared without case", "NFA006 varchar(6) DEFAULT('')",
     "NFA006 varchar(6) DEFAULT('') COLLATE NOCASE", "", nullptr},
    {"profit accounts compared without case", "NBA031 varchar(10)",
     "NBA031 varchar(10) COLLATE NOCASE", "", nullptr},
    // SQLite compares texts stored in UTF-16 in that encoding: the key of the working lines,
    // made of their UTF-8, would order them otherwise.
    {"texts in UTF-16", "", "", "", "balances by year", "null balances", "UTF-16be",
     "working lines by their columns"},
    // A key that compares without case cannot look a code up as stored.
    {"account codes keyed without case", "NBA001 varchar(10) NOT NULL PRIMARY KEY",
     "NBA001 varchar(10) NOT NULL COLLATE NOCASE PRIMARY KEY", "", nullptr, nullptr},
};

class FormNeeds : public LedgerTest {};

TEST_F(FormNeeds, AFormRunsOnlyWhereTheLedgerMeetsItsNeeds) {
  const std::string balances = data::kSqliteBalances.statement;
  const std::string nulls = data::kSqliteNullBalances.statement;
  int made = 0;
  for (const LedgerVariant& variant : kVariants) {
    SCOPED_TRACE(variant.name);
    const std::string path = dir_string() + "/variant" + std::to_string(++made) + ".sqlite";
    MakeLedger(path, variant);
    auto gateway = sqldb::OpenSqliteGateway(path);
    auto& sqlite = dynamic_cast<sqldb::SqliteGateway&>(*gateway);
    sqldb::SqliteOptions asWritten;
    asWritten.forms = {};
    auto plain = sqldb::OpenSqliteGateway(path, asWritten);
    auto& plainSqlite = dynamic_cast<sqldb::SqliteGateway&>(*plain);
    auto runs = [&](const std::string& statement) -> std::string {
      const std::string text = sqlite.sqliteText(statement);
      for (const data::StatementForm& form : data::DeclaredForms())
        if (form.statement == statement && sqldb::NumberedFormText(form) == text) return form.name;
      EXPECT_EQ(text, plainSqlite.sqliteText(statement));
      return "as written";
    };
    EXPECT_EQ(runs(balances), variant.balances ? variant.balances : "as written");
    EXPECT_EQ(runs(nulls), variant.nulls ? variant.nulls : "as written");
    gateway->execute(data::kCreateWorkTable);
    EXPECT_EQ(runs(data::kSelectWorkLines), variant.workLines);
    // What the statements read runs, whichever text SQLite was given.
    for (const std::string& statement : {balances, nulls})
      EXPECT_FALSE(
          gateway->query(statement, {std::string("200401"), std::string("200412")})->next());
  }
}

// A ledger made by another tool whose balances compare their account codes without case (or
// without trailing blanks), with two accounts in the chart that the codes do not tell apart:
// every balance row joins both, and the statement as written groups them into one line of twice
// the amount. A grouping before the join would post two lines of the amount instead.
struct Collated {
  const char* collation;
  const char* twin;  // the other account, equal to 6001a under the collation
};
const Collated kCollated[] = {{"NOCASE", "6001A"}, {"RTRIM", "6001a "}};

TEST_F(FormNeeds, AccountCodesComparedWithoutCaseOrTrailingBlanksGiveTheRowsAsWritten) {
  for (const Collated& collated : kCollated) {
    SCOPED_TRACE(collated.collation);
    const std::string path = dir_string() + "/" + collated.collation + ".sqlite";
    const std::string to =
        std::string("NFA001 varchar(10) NOT NULL COLLATE ") + collated.collation + ",";
    MakeLedger(path, {"collated", "NFA001 varchar(10) NOT NULL,", to.c_str()});
    auto gateway = sqldb::OpenSqliteGateway(path);
    for (const char* code : {"6001a", collated.twin})
      gateway->execute(
          "insert into KJSNBA (NBA001, NBA007, NBA008, NBA010, NBA030, NBA031) values (:A, '5', "
          "-1, 'F', 'T', '4103')",
          {std::string(code)});
    gateway->execute(
        "insert into KJSNBA (NBA001, NBA007, NBA008, NBA010, NBA030) values ('4103', '4', -1, "
        "'F', 'F')");
    for (const char* period : {"03", "07"})
      gateway->execute(
          "insert into KJSNFA (NFA001, NFA002, NFA003, NFA011, NFA012) values ('6001a', '2004', "
          ":P, 0, 625)",
          {std::string(period)});
    const host::ParamRow range{std::string("200401"), std::string("200412")};
    sqldb::SqliteOptions asWritten;
    asWritten.forms = {};
    auto plain = sqldb::OpenSqliteGateway(path, asWritten);
    for (const char* statement :
         {data::kSqliteBalances.statement, data::kSqliteNullBalances.statement}) {
      EXPECT_EQ(FieldsAndRows(*gateway->query(statement, range)),
                FieldsAndRows(*plain->query(statement, range)));
    }
    EXPECT_EQ(
        dynamic_cast<sqldb::SqliteGateway&>(*gateway).sqliteText(data::kSqliteBalances.statement),
        dynamic_cast<sqldb::SqliteGateway&>(*plain).sqliteText(data::kSqliteBalances.statement));
    auto balances = gateway->query(data::kSqliteBalances.statement, range);
    ASSERT_TRUE(balances->next());
    EXPECT_EQ(ShowValue(balances->value(3)), "s6001a");
    // SQLite 3.40 looks the RTRIM codes up through an automatic index that finds one account
    // of the two; the amount is SQLite's for the text as written either way.
    if (std::string(collated.collation) == "NOCASE") {
      EXPECT_EQ(ShowValue(balances->value(0)), "d-2500");
    }
    EXPECT_FALSE(balances->next()) << "one line";
  }
}

}  // namespace
}  // namespace dbtest
