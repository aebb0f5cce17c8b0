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

void HeldTransactionGateway::begin() {
  if (!holding_) return inner_->begin();
  if (depth_ > 0 && mode_ == Mode::kUntilThePlugInCommits)
    throw host::DbError("A transaction is already open");
  ++depth_;
}

void HeldTransactionGateway::commit() {
  if (!holding_) return inner_->commit();
  if (depth_ == 0) throw host::DbError("No transaction is open");
  --depth_;
  if (mode_ == Mode::kUntilThePlugInCommits) {
    inner_->commit();
    holding_ = false;
  }
}

void HeldTransactionGateway::rollback() {
  if (!holding_) return inner_->rollback();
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
