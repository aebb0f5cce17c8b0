#pragma once
// A gateway for tests that passes everything to the gateway it wraps, counts the statements on
// the way (execute, query, begin and commit; a rollback is the way back and is never failed),
// can make the k-th of them fail as the database would, and keeps the text and values of each,
// so that a test can tell what reached the database.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Gateway.h"

namespace testsupport {

class FaultGateway : public host::Gateway {
 public:
  enum class Kind { Execute, Query, Begin, Commit };
  struct Statement {
    Kind kind;
    std::string text;
    host::ParamRow params;
  };

  // What openReader() gives: none, as a backend without readers; the inner gateway's; or the
  // inner gateway's, its first statement failing.
  enum class Reader { kNone, kInner, kFailing };
  explicit FaultGateway(std::unique_ptr<host::Gateway> inner, Reader reader = Reader::kNone);

  // Makes the k-th statement from now on (1 = the next one) fail with `error` (by default a
  // host::DbError naming it) before it reaches the database; 0 fails none. Positions below
  // count from here.
  void FailAt(int k, std::function<void(const Statement&)> error = {});
  // Whether the failure has been raised.
  bool failed() const { return failed_; }

  // Every statement seen, in order, the failed one included, those before FailAt too.
  const std::vector<Statement>& statements() const { return statements_; }
  // How many statements were seen since FailAt.
  int count() const { return static_cast<int>(statements_.size()) - base_; }
  // The statement at `position` since FailAt (1-based).
  const Statement& at(int position) const { return statements_.at(base_ + position - 1); }
  // The position since FailAt of the first statement of `kind` after `from` whose text
  // contains `fragment` (every text when empty); 0 when there is none.
  int Find(Kind kind, const std::string& fragment = {}, int from = 0) const;

  host::Dialect dialect() const override { return inner_->dialect(); }
  void execute(const std::string& sql, const host::ParamRow& params = {}) override;
  std::unique_ptr<host::Cursor> query(const std::string& sql,
                                      const host::ParamRow& params = {}) override;
  void begin() override;
  void commit() override;
  void rollback() override { inner_->rollback(); }
  bool inTransaction() const override { return inner_->inTransaction(); }
  // A server's savepoints and held-back writes are the inner gateway's.
  void savepoint(const std::string& name) override { inner_->savepoint(name); }
  void rollbackTo(const std::string& name) override { inner_->rollbackTo(name); }
  void release(const std::string& name) override { inner_->release(name); }
  bool failureEndsTransaction() const override { return inner_->failureEndsTransaction(); }
  void sendPending() override { inner_->sendPending(); }
  std::string rowIdColumn(const std::string& table) override { return inner_->rowIdColumn(table); }
  std::unique_ptr<host::Gateway> openReader() override;
  int readersGiven() const { return readersGiven_; }

 private:
  void See(Kind kind, const std::string& text, const host::ParamRow& params);

  std::unique_ptr<host::Gateway> inner_;
  Reader reader_;
  int readersGiven_ = 0;
  std::vector<Statement> statements_;
  int base_ = 0;    // statements seen before FailAt
  int failAt_ = 0;  // position since FailAt that fails; 0 none
  std::function<void(const Statement&)> error_;
  bool failed_ = false;
};

}  // namespace testsupport
