#include "runtime/MessageSink.h"

#include <QMessageBox>
#include <QString>
#include <iostream>

namespace runtime {

namespace {

class DialogMessageSink : public MessageSink {
 public:
  int ShowMessage(const std::string& code, const std::string& text, int) override {
    QMessageBox box(QMessageBox::Information, QString::fromStdString(code),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
    return 1;
  }
  void ShowError(const std::string& message) override {
    QMessageBox::critical(nullptr, QStringLiteral("错误"), QString::fromStdString(message));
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

void StreamMessageSink::ShowError(const std::string& message) {
  *out_ << "volhost: error: " << message << std::endl;
}

int RecordingMessageSink::ShowMessage(const std::string& code, const std::string& text, int) {
  entries_.push_back({code, text});
  return answer;
}

void RecordingMessageSink::ShowError(const std::string& message) {
  entries_.push_back({std::string(), message});
}

}  // namespace runtime
