#pragma once
// Waits for the ledger's lock, shown to the user: while the database waits for another
// workstation, the status bar of the window in front (a host form, the voucher window, the
// list of vouchers) says "等待账套… N 秒" from the first moment and shows a moving busy
// indicator in place of its progress bar, until the wait ends or times out. The windows keep
// painting; user input waits until the database call is done.
#include <string>

#include "host/Export.h"

class QProgressBar;
class QStatusBar;

namespace runtime {

// "等待账套… 3 秒": the whole seconds waited so far.
VOLHOST_API std::string LockWaitText(int waitedMs);

// Registers the display as the host's lock-wait observer (host/LockWait.h). Reports from
// other threads than the application's are left alone.
VOLHOST_API void ShowLockWaitsInForms();

// The busy indicator that a status bar shows while a wait lasts; nullptr before its first
// wait (for tests).
VOLHOST_API QProgressBar* LockWaitIndicator(QStatusBar& bar);

}  // namespace runtime
