#pragma once
// Answering the modal dialogs that a step under test opens, from the event loop that the
// dialog runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

namespace testsupport {

// Runs `act` on the modal dialog of class Dialog once it shows. After ten seconds without one,
// the test fails and whatever is modal is closed, so that the test ends.
template <class Dialog>
void OnModal(std::function<void(Dialog*)> act, int triesLeft = 200) {
  QTimer::singleShot(50, [act = std::move(act), triesLeft]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<Dialog*>(modal)) return act(dialog);
    if (triesLeft > 0) return OnModal<Dialog>(std::move(act), triesLeft - 1);
    ADD_FAILURE() << "the dialog did not show";
    if (modal != nullptr) modal->close();
  });
}

}  // namespace testsupport
