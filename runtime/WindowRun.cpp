#include "runtime/WindowRun.h"

#include <QApplication>

#include "runtime/Localization.h"
#include "runtime/LockWaitDisplay.h"

namespace runtime {

void SetUpWindowRun(QApplication& application) {
  SetUpLocale(application);
  ShowLockWaitsInForms();
}

}  // namespace runtime
