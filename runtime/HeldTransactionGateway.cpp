#include "runtime/HeldTransactionGateway.h"

#include "host/Errors.h"

namespace runtime {

HeldTransactionGateway::HeldTransactionGateway(std::unique_ptr<host::Gateway> inner, Mode mode)
    : inner_(std::move(inner)), mode_(mode) {
  if (!inner_) throw host::HostError("A held transaction needs a database connection");
  inner_->begin();
  holding_ = true;
}

HeldTransactionGateway::~HeldTransactionGateway() {
  try {
    Finish();
  } catch (...) {
    // The connection is gone; the database drops the transaction itself.
  }
}

namespace {

// The savepoint of the transaction nested `depth` deep in the held one (0 the outermost).
std::string Savepoint(int depth) { return "volhost_nested_" + std::to_string(depth); }

}  // namespace

void HeldTransactionGateway::begin() {
  if (!holding_) return inner_->begin();
  if (depth_ > 0 && mode_ == Mode::kUntilThePlugInCommits)
    throw host::DbError("A transaction is already open");
  inner_->savepoint(Savepoint(depth_));
  ++depth_;
}

void HeldTransactionGateway::commit() {
  if (!holding_) return inner_->commit();
  if (depth_ == 0) throw host::DbError("No transaction is open");
  --depth_;
  if (mode_ == Mode::kUntilThePlugInCommits) {
    inner_->commit();
    holding_ = false;
  } else {
    inner_->release(Savepoint(depth_));
  }
}

void HeldTransactionGateway::rollback() {
  if (!holding_) return inner_->rollback();
  // A commit that failed has ended the nested transaction: nothing is left to keep.
  if (depth_ == 0) return RollBackAll();
  --depth_;
  try {
    inner_->rollbackTo(Savepoint(depth_));
    inner_->release(Savepoint(depth_));
  } catch (const std::exception&) {
    // The database ended the transaction itself on the error that led here.
    RollBackAll();
  }
}

void HeldTransactionGateway::RollBackAll() {
  depth_ = 0;
  inner_->rollback();
  if (mode_ == Mode::kRolledBackAtTheEnd) {
    // A preview never commits: what follows runs in a transaction that is rolled back too.
    inner_->begin();
  } else {
    holding_ = false;
  }
}

bool HeldTransactionGateway::inTransaction() const {
  return holding_ ? depth_ > 0 : inner_->inTransaction();
}

void HeldTransactionGateway::Finish() {
  if (!holding_) return;
  holding_ = false;
  depth_ = 0;
  inner_->rollback();
}

}  // namespace runtime
