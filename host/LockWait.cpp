/*
 * Holds one process-wide observer behind a mutex and calls it with the time waited.
 */
#include "host/LockWait.h"

#include <memory>
#include <mutex>

namespace host {

namespace {

struct ObserverSlot {
  std::mutex mutex;
  std::shared_ptr<const LockWaitObserver> observer;
};

ObserverSlot& Slot() {
  static ObserverSlot slot;
  return slot;
}

}  // namespace

void SetLockWaitObserver(LockWaitObserver observer) {
  ObserverSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  // An empty function is stored as a null pointer, which ReportLockWait tests.
  slot.observer =
      observer ? std::make_shared<const LockWaitObserver>(std::move(observer)) : nullptr;
}

void ReportLockWait(int waitedMs) noexcept {
  std::shared_ptr<const LockWaitObserver> observer;
  {
    ObserverSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    // The copy keeps the observer alive if it is replaced meanwhile, and lets it run unlocked, so
    // it may itself call SetLockWaitObserver.
    observer = slot.observer;
  }
  if (!observer) return;
  try {
    (*observer)(waitedMs);
  } catch (...) {
    // A report that fails must not break the wait.
  }
}

}  // namespace host
