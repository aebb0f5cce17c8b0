#pragma once
// A write transaction on the host's connection that rolls back unless committed.
#include "host/Export.h"
#include "host/Gateway.h"

namespace host {

class VOLHOST_API Transaction {
 public:
  explicit Transaction(Gateway& gateway) : gateway_(gateway) { gateway_.begin(); }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() {
    if (!done_) {
      try {
        gateway_.rollback();
      } catch (...) {
        // The connection is gone; the database drops the transaction itself.
      }
    }
  }
  void Commit() {
    gateway_.commit();
    done_ = true;
  }

 private:
  Gateway& gateway_;
  bool done_ = false;
};

// Runs `work`, a statement that may fail on purpose and be answered (a header insert that meets
// a taken number, say), so that its failure leaves the open transaction as it was. Where a
// failed statement ends the whole transaction (Gateway::failureEndsTransaction), it runs inside
// a savepoint that its failure rolls back to. The failure goes on to the caller.
template <typename Work>
void Attempt(Gateway& gateway, Work&& work) {
  if (!gateway.failureEndsTransaction()) return work();
  static constexpr const char* kSavepoint = "volhost_attempt";
  gateway.savepoint(kSavepoint);
  try {
    work();
    // Its failure is known now, not with the writes that travel after it.
    gateway.sendPending();
  } catch (...) {
    try {
      gateway.rollbackTo(kSavepoint);
      gateway.release(kSavepoint);
    } catch (...) {
      // The connection is gone: what the caller does next fails and says so.
    }
    throw;
  }
  gateway.release(kSavepoint);
}

}  // namespace host
