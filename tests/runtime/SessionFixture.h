/*
 * Gives each test a session over its own SQLite ledger, with helpers that insert parameter, period
 * and voucher header rows. SetUp creates the ledger file, opens a gateway on it and hands the
 * gateway and the message sink to the session. The helpers write through that session's gateway,
 * so they need SetUp to have run, and a repeated SetUp leaves earlier rows behind in the old file.
 */
#pragma once
// A headless session on a new, empty ledger in a temporary folder; messages are recorded.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "runtime/MessageSink.h"
#include "runtime/Session.h"
#include "sql/SqliteGateway.h"
#include "sql/SqliteLedger.h"
#include "support/QtApp.h"

namespace runtimetest {

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::TestApp();
    ASSERT_TRUE(folder.isValid());
    // A case table may set up again: every setup gets a ledger of its own.
    path = folder.filePath(QString("ledger%1.sqlite").arg(++ledgers)).toStdString();
    sqldb::CreateSqliteLedger(path, false);
    auto recording = std::make_unique<runtime::RecordingMessageSink>();
    // The raw pointer is taken before the move, because the session owns the sink from then on. It
    // must not be used after the session is destroyed.
    sink = recording.get();
    session = std::make_unique<runtime::Session>(sqldb::OpenSqliteGateway(path),
                                                 std::move(recording), true);
  }

  void Exec(const std::string& sql, const host::ParamRow& params = {}) {
    session->gateway().execute(sql, params);
  }

  void Parameter(int node, const std::string& key, const std::string& value) {
    Exec("insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (:PNODE, :PKEY, :PVALUE)",
         {node, key, value});
  }

  void Period(const std::string& year, const std::string& period, const std::string& first,
              const std::string& last) {
    Exec("insert into KJSNAB (NAB001, NAB002, NAB003, NAB004) values (:A, :B, :C, :D)",
         {year, period, first, last});
  }

  void Header(const std::string& type, const std::string& number, const std::string& date,
              const std::string& posted) {
    Exec("insert into KJSNDA (NDA001, NDA002, NDA003, NDA011) values (:A, :B, :C, :D)",
         {type, number, date, posted});
  }

  QTemporaryDir folder;
  int ledgers = 0;
  std::string path;
  runtime::RecordingMessageSink* sink = nullptr;
  std::unique_ptr<runtime::Session> session;
};

}  // namespace runtimetest
