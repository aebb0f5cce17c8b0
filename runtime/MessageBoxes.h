#pragma once
// The host's message boxes: titled with the program's name, a coded message with the icon of
// its kind, the host's note and its code on lines of their own, an error with its Chinese headline
// and the engine's text as details. Every error shown also goes to standard error.
#include <string>

#include "host/Export.h"
#include "runtime/ErrorReport.h"
#include "runtime/MessageCatalog.h"

class QMessageBox;
class QWidget;

namespace runtime {

// The boxes, made but not yet shown (for ShowBox, and for tests and screenshots). A coded
// message has the icon of its kind and, under its text, the host's note when there is one.
VOLHOST_API QMessageBox* MakeMessageBox(const std::string& code, const std::string& text,
                                        QWidget* parent,
                                        MessageKind kind = MessageKind::kInformation,
                                        const std::string& note = {});
VOLHOST_API QMessageBox* MakeErrorBox(const ErrorReport& report, QWidget* parent);

// Shows a coded message until the user answers it.
VOLHOST_API void ShowMessageBox(const std::string& code, const std::string& text, QWidget* parent,
                                MessageKind kind = MessageKind::kInformation,
                                const std::string& note = {});
// Writes the error to standard error, then shows it until the user answers it.
VOLHOST_API void ShowErrorBox(const ErrorReport& report, QWidget* parent);

}  // namespace runtime
