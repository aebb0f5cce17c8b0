#include "runtime/LockWaitDisplay.h"

#include <QApplication>
#include <QStatusBar>
#include <QThread>

#include "host/Forms.h"
#include "host/LockWait.h"

namespace runtime {

namespace {

// A message shown this long after the last report: it goes once the wait is over.
constexpr int kMessageLingersMs = 1500;

// The host form in front: the one that holds the active or modal window, else the last one
// shown.
host::TfrmRadical* FormInFront() {
  for (QWidget* widget : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
      if (auto* form = qobject_cast<host::TfrmRadical*>(w)) return form;
  }
  host::TfrmRadical* shown = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<host::TfrmRadical*>(widget); form && form->isVisible())
      shown = form;
  return shown;
}

void ShowLockWait(int waitedMs) {
  if (QCoreApplication::instance() == nullptr ||
      QThread::currentThread() != QCoreApplication::instance()->thread())
    return;
  if (host::TfrmRadical* form = FormInFront())
    form->StatusBar->showMessage(QString::fromStdString(LockWaitText(waitedMs)), kMessageLingersMs);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

std::string LockWaitText(int waitedMs) {
  return "等待账套… " + std::to_string(waitedMs / 1000) + " 秒";
}

void ShowLockWaitsInForms() { host::SetLockWaitObserver(ShowLockWait); }

}  // namespace runtime
