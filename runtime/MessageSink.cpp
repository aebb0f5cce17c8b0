#include "runtime/MessageSink.h"

#include <QApplication>
#include <iostream>

#include "runtime/MessageBoxes.h"

namespace runtime {

namespace {

class DialogMessageSink : public MessageSink {
 public:
  int ShowMessage(const std::string& code, const std::string& text, int) override {
    ShowMessageBox(code, text, QApplication::activeWindow());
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

int StreamMessageSink::ShowMessage(const std::string& code, const std::string& text, int) {
  *out_ << '[' << code << "] " << text << std::endl;
  return 1;
}

void StreamMessageSink::ShowError(const ErrorReport& error) {
  *out_ << ErrorLine(error) << std::endl;
}

int RecordingMessageSink::ShowMessage(const std::string& code, const std::string& text, int) {
  entries_.push_back({code, text});
  return answer;
}

void RecordingMessageSink::ShowError(const ErrorReport& error) {
  entries_.push_back({std::string(), error.detail});
}

}  // namespace runtime
