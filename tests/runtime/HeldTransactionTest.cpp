// The write lock held for a whole run (--once, --dry-run): a transaction of the plug-in nested
// in it rolls back only what it wrote, so that what the run made before (its working table)
// stays; a run once per month commits with the plug-in, a preview never.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "host/Errors.h"
#include "runtime/HeldTransactionGateway.h"
#include "sql/SqliteGateway.h"
#include "sql/SqliteLedger.h"

namespace runtimetest {
namespace {

using Mode = runtime::HeldTransactionGateway::Mode;

class HeldTransaction : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    path = folder.filePath("ledger.sqlite").toStdString();
    sqldb::CreateSqliteLedger(path, false);
  }

  std::unique_ptr<runtime::HeldTransactionGateway> Held(Mode mode) {
    auto held =
        std::make_unique<runtime::HeldTransactionGateway>(sqldb::OpenSqliteGateway(path), mode);
    // What the run makes before the plug-in's transaction: its working table.
    held->execute("create table #WORK (A int)");
    return held;
  }

  static void Parameter(host::Gateway& db, const std::string& key) {
    db.execute("insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (7, :PKEY, 'T')", {key});
  }

  // The parameters a connection sees.
  static std::string Keys(host::Gateway& db) {
    std::string keys;
    auto cursor = db.query("select PKEY from HOSTPARAM order by PKEY");
    while (cursor->next()) keys += std::get<std::string>(cursor->value(0)) + " ";
    return keys;
  }
  std::string Committed() { return Keys(*sqldb::OpenSqliteGateway(path)); }

  QTemporaryDir folder;
  std::string path;
};

TEST_F(HeldTransaction, APlugInRollbackKeepsWhatTheRunMadeBefore) {
  for (const Mode mode : {Mode::kUntilThePlugInCommits, Mode::kRolledBackAtTheEnd}) {
    SCOPED_TRACE(mode == Mode::kUntilThePlugInCommits ? "once" : "preview");
    auto held = Held(mode);
    held->begin();
    Parameter(*held, "X1");
    held->rollback();
    EXPECT_TRUE(held->holding()) << "the lock is held on";
    EXPECT_FALSE(held->inTransaction());
    EXPECT_EQ(Keys(*held), "");
    EXPECT_NO_THROW(held->execute("drop table #WORK")) << "the working table is still there";
    held->Finish();
    EXPECT_EQ(Committed(), "");
  }
}

TEST_F(HeldTransaction, OnceCommitsWithThePlugIn) {
  auto held = Held(Mode::kUntilThePlugInCommits);
  Parameter(*held, "H1");  // the host's own, under the lock
  held->begin();
  EXPECT_THROW(held->begin(), host::DbError) << "one transaction of the plug-in at a time";
  Parameter(*held, "P1");
  held->commit();
  EXPECT_FALSE(held->holding());
  EXPECT_EQ(Committed(), "H1 P1 ");
  // From here on the transactions are the plug-in's own.
  held->begin();
  Parameter(*held, "P2");
  held->rollback();
  EXPECT_EQ(Committed(), "H1 P1 ");
}

TEST_F(HeldTransaction, APreviewRollsBackEvenWhatWasCommittedWithin) {
  auto held = Held(Mode::kRolledBackAtTheEnd);
  held->begin();
  Parameter(*held, "P1");
  held->commit();
  held->begin();
  Parameter(*held, "P2");
  held->begin();  // the after-step's own, within
  Parameter(*held, "P3");
  held->rollback();
  held->commit();
  EXPECT_EQ(Keys(*held), "P1 P2 ");
  EXPECT_EQ(Committed(), "") << "nothing reaches the file before the end";
  held->Finish();
  EXPECT_EQ(Committed(), "");
}

}  // namespace
}  // namespace runtimetest
