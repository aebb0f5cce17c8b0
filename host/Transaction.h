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

}  // namespace host
