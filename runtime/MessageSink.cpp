/*
 * Delivers messages and errors by one of three routes: boxes over the active window, lines on a
 * stream, or entries appended to a list. None of them uses the caller's button set: the first two
 * answer 1, and the list answers with a value its owner can set.
 */
#include "runtime/MessageSink.h"

#include <QApplication>
#include <algorithm>
#include <iostream>

#include "runtime/MessageBoxes.h"

namespace runtime {

namespace {

class DialogMessageSink : public MessageSink {
 public:
  int ShowMessage(const std::string& code, const std::string& text, int, MessageKind kind,
                  const std::string& note) override {
    ShowMessageBox(code, text, QApplication::activeWindow(), kind, note);
    return 1;
  }
  void ShowError(const ErrorReport& error) override {
    ShowErrorBox(error, QApplication::activeWindow());
  }
};

}  // namespace

std::unique_ptr<MessageSink> MakeDialogMessageSink() {
  return std::make_unique<DialogMessageSink>();
}

StreamMessageSink::StreamMessageSink() : out_(&std::cerr) {}

int StreamMessageSink::ShowMessage(const std::string& code, const std::string& text, int,
                                   MessageKind, const std::string& note) {
  *out_ << '[' << code << "] " << text << '\n';
  // Each pass prints one line of the note. The last line has no newline after it, so find gives
  // npos and min turns that into the note's size. For "a\nb", start goes 0, 2, 4 and the loop
  // ends.
  for (std::size_t start = 0; start < note.size();) {
    const std::size_t end = std::min(note.find('\n', start), note.size());
    *out_ << "  " << note.substr(start, end - start) << '\n';
    start = end + 1;
  }
  out_->flush();
  return 1;
}

void StreamMessageSink::ShowError(const ErrorReport& error) {
  *out_ << ErrorLine(error) << std::endl;
}

int RecordingMessageSink::ShowMessage(const std::string& code, const std::string& text, int,
                                      MessageKind kind, const std::string& note) {
  entries_.push_back({code, text, kind, note});
  return answer;
}

void RecordingMessageSink::ShowError(const ErrorReport& error) {
  entries_.push_back({std::string(), error.detail, MessageKind::kError, std::string()});
}

}  // namespace runtime
