#pragma once
// What a run with windows sets up once, after its application object is made: the language
// of the windows (Localization.h) and the display of waits for the ledger's lock
// (LockWaitDisplay.h); and what it offers once the module has closed.
#include <string>

#include "host/Export.h"

class QApplication;
class QMessageBox;

namespace runtime {

class Session;

VOLHOST_API void SetUpWindowRun(QApplication& application);

// After a run with windows: when the module made vouchers and did not show them (the wizard's
// run opens no VOLDA09), the host offers to open them, the voucher window for one and the list
// for several. Nothing in a headless run. An error on the way is shown and goes no further.
VOLHOST_API void OfferVouchersMade(Session& session);

// The question it asks, made but not yet shown (for tests and screenshots); nullptr when there
// is nothing to offer.
VOLHOST_API QMessageBox* MakeVouchersMadeBox(const Session& session);

}  // namespace runtime
