#pragma once
// A gateway that takes the ledger's write lock for a whole run before the plug-in starts, so
// that what the host checks first and what the plug-in then writes happen under one lock. The
// plug-in's own transaction joins the held one as a savepoint: its rollback undoes only what it
// wrote, and what the run did before (the plug-in's working table, say) stays.
//   kUntilThePlugInCommits: the plug-in's commit commits the held transaction; from then on
//     transactions are the plug-in's own again (a run "once per month").
//   kRolledBackAtTheEnd: nothing is ever committed; Finish() rolls everything back, the
//     plug-in's after-step included (a preview).
#include <memory>

#include "host/Export.h"
#include "host/Gateway.h"

namespace runtime {

class VOLHOST_API HeldTransactionGateway : public host::Gateway {
 public:
  enum class Mode { kUntilThePlugInCommits, kRolledBackAtTheEnd };
  // Begins the held transaction: waits for the write lock like any writer, a bounded time.
  HeldTransactionGateway(std::unique_ptr<host::Gateway> inner, Mode mode);
  ~HeldTransactionGateway() override;

  host::Dialect dialect() const override { return inner_->dialect(); }
  void execute(const std::string& sql, const host::ParamRow& params = {}) override {
    inner_->execute(sql, params);
  }
  void executeInPlace(const std::string& sql, host::ParamRefs params) override {
    inner_->executeInPlace(sql, params);
  }
  std::unique_ptr<host::Cursor> query(const std::string& sql,
                                      const host::ParamRow& params = {}) override {
    return inner_->query(sql, params);
  }
  void begin() override;
  void commit() override;
  void rollback() override;
  bool inTransaction() const override;
  void savepoint(const std::string& name) override { inner_->savepoint(name); }
  void rollbackTo(const std::string& name) override { inner_->rollbackTo(name); }
  void release(const std::string& name) override { inner_->release(name); }
  bool failureEndsTransaction() const override { return inner_->failureEndsTransaction(); }
  void sendPending() override { inner_->sendPending(); }
  std::unique_ptr<host::Gateway> openReader() override { return inner_->openReader(); }
  std::string ledgerMark() override { return inner_->ledgerMark(); }
  std::string rowIdColumn(const std::string& table) override { return inner_->rowIdColumn(table); }

  // Whether the lock is still held (nothing committed yet).
  bool holding() const { return holding_; }
  // Ends the held transaction if it is still open: rolls it back.
  void Finish();

 private:
  std::unique_ptr<host::Gateway> inner_;
  Mode mode_;
  bool holding_ = false;
  int depth_ = 0;  // transactions of the plug-in and the host open inside the held one
  // Ends the held transaction after a failure that left it open or not: rolls it all back.
  void RollBackAll();
};

}  // namespace runtime
