#pragma once
// What a run with windows sets up once, after its application object is made: the language
// of the windows (Localization.h) and the display of waits for the ledger's lock
// (LockWaitDisplay.h).
#include "host/Export.h"

class QApplication;

namespace runtime {

VOLHOST_API void SetUpWindowRun(QApplication& application);

}  // namespace runtime
