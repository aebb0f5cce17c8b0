// The host's base form: the client area with its status bar, the close path through
// FormClose, the function-key lookups and the guard at the event-loop edge.
#include "host/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include "host/Controls.h"
#include "host/Errors.h"
#include "host/KeyCodes.h"

namespace host {

namespace {

// Resets a flag when the scope ends, also on an error.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

// The control a lookup is about: the host control that holds `widget` (a date edit when the
// focus is in its inner editor), else the widget itself.
QWidget* LookupControlOf(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (qobject_cast<TurDateEdit*>(w) || qobject_cast<TurEdit*>(w) ||
        qobject_cast<TwwDBComboBox*>(w) || qobject_cast<TurCheckBox*>(w)) {
      // The inner editor of a date edit is a TurEdit too: the date edit is the control.
      if (auto* date = qobject_cast<TurDateEdit*>(w->parentWidget())) {
        if (date->Editor() == w) return date;
      }
      return w;
    }
    if (w->isWindow()) break;
  }
  return widget;
}

}  // namespace

TfrmRadical::TfrmRadical(const HostContext& context, QWidget* parent)
    : QDialog(parent), ADOCon(context.connection), decoder_(context.decoder) {
  if (decoder_ == nullptr) throw HostError("A form needs the host's TurDECoder");
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  clientLayout_ = new QVBoxLayout();
  outer->addLayout(clientLayout_, 1);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  outer->addWidget(StatusBar);
}

TfrmRadical::~TfrmRadical() = default;

QObject* TfrmRadical::GetDataModule() { return nullptr; }
// A form without a database connection cannot start.
bool TfrmRadical::BeforeStart() { return ADOCon != nullptr; }
void TfrmRadical::SetDataPhase(int) {}
void TfrmRadical::AfterStart() {}
void TfrmRadical::OpenF2Window(quint16&, QWidget*) {}
void TfrmRadical::OpenF3Window(quint16&, QWidget*) {}
void TfrmRadical::OpenF12Window(quint16&, QWidget*) {}
void TfrmRadical::OpenHintWindow(QWidget*) {}
void TfrmRadical::HideCostField() {}

void TfrmRadical::FormClose(QObject*, TCloseAction&) {}

void TfrmRadical::Close() {
  // A close handler that closes the form again (or a second close) does nothing more.
  if (closing_ || closed_) return;
  FlagScope closing(closing_);
  TCloseAction action = caFree;
  FormClose(this, action);
  if (action == caNone) return;
  closed_ = true;
  // Hiding a dialog also ends a running exec(), which then returns this result.
  setResult(0);
  hide();
}

void TfrmRadical::urDBButtonEditDialog(QWidget* sender) {
  quint16 key = kVkF2;
  OpenF2Window(key, sender);
}

void TfrmRadical::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const EAbort&) {
    // The silent abort ends the action without a message.
  } catch (const std::exception& error) {
    try {
      DECoder().HandleException(error);
    } catch (...) {
      // Nothing may leave an event handler.
    }
  } catch (...) {
    try {
      DECoder().HandleException(HostError("Unknown error"));
    } catch (...) {
    }
  }
}

void TfrmRadical::closeEvent(QCloseEvent* event) {
  if (!closed_) Guard([this]() { Close(); });
  if (closed_) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TfrmRadical::reject() {
  Guard([this]() { Close(); });
}

void TfrmRadical::showEvent(QShowEvent* event) {
  if (!sizedToContents_) {
    sizedToContents_ = true;
    QSize wanted = size().expandedTo(sizeHint());
    if (const QScreen* screen = this->screen()) wanted = wanted.boundedTo(screen->availableSize());
    resize(wanted);
  }
  QDialog::showEvent(event);
  // A form opens with the focus on its first control, so that the keyboard works at once.
  if (focusWidget() == nullptr) FocusFirstControl(this);
}

void TfrmRadical::keyPressEvent(QKeyEvent* event) {
  // Return on a focused button presses it, as Space does. The form's buttons are not dialog
  // defaults, so that Return in a field never presses one behind the user's back.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        button != nullptr && isAncestorOf(button) && button->isEnabled() &&
        button->isVisibleTo(this)) {
      event->accept();
      button->animateClick();
      return;
    }
  }
  const quint16 vk = event->modifiers() == Qt::NoModifier ? VirtualKeyOf(event->key()) : 0;
  if (vk == kVkF2 || vk == kVkF3 || vk == kVkF12) {
    QWidget* focus = focusWidget() ? focusWidget() : QApplication::focusWidget();
    QWidget* control = focus ? LookupControlOf(focus) : nullptr;
    event->accept();
    Guard([this, vk, control]() {
      quint16 key = vk;
      if (vk == kVkF2) {
        OpenF2Window(key, control);
      } else if (vk == kVkF3) {
        OpenF3Window(key, control);
      } else {
        OpenF12Window(key, control);
      }
    });
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace host
