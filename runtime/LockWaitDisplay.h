#pragma once
// Waits for the ledger's lock, shown to the user: while the database waits for another
// workstation, the status bar of the form in front says "等待账套… N 秒" and the windows keep
// painting (user input waits until the database call is done).
#include <string>

#include "host/Export.h"

namespace runtime {

// "等待账套… 3 秒": the whole seconds waited so far.
VOLHOST_API std::string LockWaitText(int waitedMs);

// Registers the display as the host's lock-wait observer (host/LockWait.h). Reports from
// other threads than the application's are left alone.
VOLHOST_API void ShowLockWaitsInForms();

}  // namespace runtime
