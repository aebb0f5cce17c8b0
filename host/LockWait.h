#pragma once
// Waits for another connection's lock, made visible. While a database backend waits for a
// lock that another workstation holds, it reports the time waited so far, a few times a
// second; the host registers one observer that shows it. The backend calls the observer from
// inside the database call that waits, on the thread that made it: the observer must not use
// that connection, and must not throw (what it throws is dropped).
#include <functional>

#include "host/Export.h"

namespace host {

using LockWaitObserver = std::function<void(int waitedMs)>;

// Replaces the observer; an empty one stops the reports.
VOLHOST_API void SetLockWaitObserver(LockWaitObserver observer);

// Called by a backend while it waits.
VOLHOST_API void ReportLockWait(int waitedMs) noexcept;

}  // namespace host
