#include "runtime/LockWaitDisplay.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <vector>

#include "host/Forms.h"
#include "host/LockWait.h"

namespace runtime {

namespace {

// The database reports a wait a few times a second; this long without a report, it is over.
constexpr int kWaitOverAfterMs = 400;
constexpr const char* kIndicatorName = "LockWaitIndicator";
constexpr const char* kShownName = "LockWaitShown";

// The window in front: the modal or active one, else the host form shown last.
QWidget* WindowInFront() {
  for (QWidget* widget : {QApplication::activeModalWidget(), QApplication::activeWindow()})
    if (widget != nullptr) return widget->window();
  QWidget* shown = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<host::TfrmRadical*>(widget) && widget->isVisible()) shown = widget;
  return shown;
}

// What one status bar shows of a wait: its indicator, and the progress bars it stands in for.
class WaitShown : public QObject {
 public:
  explicit WaitShown(QStatusBar& bar) : QObject(&bar), bar_(bar) {
    setObjectName(QString::fromLatin1(kShownName));
    indicator_ = new QProgressBar(&bar);
    indicator_->setObjectName(QString::fromLatin1(kIndicatorName));
    indicator_->setRange(0, 0);  // busy: it moves without a measure
    indicator_->setTextVisible(false);
    indicator_->setMaximumHeight(14);
    indicator_->setMaximumWidth(160);
    bar.addPermanentWidget(indicator_);
    indicator_->hide();
    over_.setSingleShot(true);
    over_.setInterval(kWaitOverAfterMs);
    connect(&over_, &QTimer::timeout, this, [this]() { End(); });
  }

  static WaitShown& Of(QStatusBar& bar) {
    // Found by name: the class has no meta-object of its own for a cast.
    if (auto* shown =
            bar.findChild<QObject*>(QString::fromLatin1(kShownName), Qt::FindDirectChildrenOnly))
      return *static_cast<WaitShown*>(shown);
    auto* made = new WaitShown(bar);
    // The status bar settles its new widget first: done later, that would show its stage again
    // over the message.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return *made;
  }

  void Report(int waitedMs) {
    if (!indicator_->isVisible()) {
      for (QProgressBar* other : bar_.findChildren<QProgressBar*>())
        if (other != indicator_ && other->isVisible()) {
          other->hide();
          hidden_.push_back(other);
        }
      indicator_->show();
    }
    bar_.showMessage(QString::fromStdString(LockWaitText(waitedMs)));
    over_.start();
  }

  QProgressBar* Indicator() const { return indicator_; }

 private:
  void End() {
    bar_.clearMessage();
    indicator_->hide();
    // A form's progress bar comes back only while the form is still busy: the step may have
    // ended meanwhile, and hidden it for good.
    for (const QPointer<QProgressBar>& other : hidden_) {
      if (!other) continue;
      const auto* form = qobject_cast<const host::TfrmBatch*>(other->window());
      if (form == nullptr || form->IsBusy()) other->show();
    }
    hidden_.clear();
  }

  QStatusBar& bar_;
  QProgressBar* indicator_;
  QTimer over_;
  std::vector<QPointer<QProgressBar>> hidden_;
};

// The status bar of a window: the host's forms and windows name theirs "StatusBar".
QStatusBar* StatusBarOf(QWidget* window) {
  if (window == nullptr) return nullptr;
  if (auto* form = qobject_cast<host::TfrmRadical*>(window)) return form->StatusBar;
  return window->findChild<QStatusBar*>(QStringLiteral("StatusBar"), Qt::FindDirectChildrenOnly);
}

void ShowLockWait(int waitedMs) {
  if (QCoreApplication::instance() == nullptr ||
      QThread::currentThread() != QCoreApplication::instance()->thread())
    return;
  // A message box in front has no status bar: the window it stands over shows the wait.
  for (QWidget* window = WindowInFront(); window != nullptr;
       window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
    if (QStatusBar* bar = StatusBarOf(window)) {
      WaitShown::Of(*bar).Report(waitedMs);
      break;
    }
  }
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

std::string LockWaitText(int waitedMs) {
  return "等待账套… " + std::to_string(waitedMs / 1000) + " 秒";
}

void ShowLockWaitsInForms() { host::SetLockWaitObserver(ShowLockWait); }

QProgressBar* LockWaitIndicator(QStatusBar& bar) {
  return bar.findChild<QProgressBar*>(QString::fromLatin1(kIndicatorName));
}

}  // namespace runtime
