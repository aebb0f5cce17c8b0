#pragma once
// Where the session's coded messages and errors go: message boxes in a window session,
// standard error in a headless run, a list in the tests.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "host/Export.h"
#include "runtime/ErrorReport.h"
#include "runtime/MessageCatalog.h"

namespace runtime {

class VOLHOST_API MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shows a coded message of that kind, with the host's note under it when it has one;
  // returns the button pressed (1 = OK).
  virtual int ShowMessage(const std::string& code, const std::string& text, int buttons,
                          MessageKind kind, const std::string& note) = 0;
  // Shows an error that reached the host.
  virtual void ShowError(const ErrorReport& error) = 0;
};

// Message boxes on the screen, over the active window; errors go to standard error as well.
VOLHOST_API std::unique_ptr<MessageSink> MakeDialogMessageSink();

// Lines on a stream (standard error by default): "[code] text", the host's note indented on
// the lines after it, and "volhost: error: message", the style of every error volhost prints.
class VOLHOST_API StreamMessageSink : public MessageSink {
 public:
  StreamMessageSink();  // standard error
  explicit StreamMessageSink(std::ostream& out) : out_(&out) {}
  int ShowMessage(const std::string& code, const std::string& text, int buttons, MessageKind kind,
                  const std::string& note) override;
  void ShowError(const ErrorReport& error) override;

 private:
  std::ostream* out_;
};

// Keeps what would have been shown, for tests.
class VOLHOST_API RecordingMessageSink : public MessageSink {
 public:
  struct Entry {
    std::string code;  // empty for an error
    std::string text;  // an error's: the engine's text
    MessageKind kind = MessageKind::kError;
    std::string note;
  };
  int ShowMessage(const std::string& code, const std::string& text, int buttons, MessageKind kind,
                  const std::string& note) override;
  void ShowError(const ErrorReport& error) override;
  const std::vector<Entry>& entries() const { return entries_; }
  // The button that ShowMessage answers with.
  int answer = 1;

 private:
  std::vector<Entry> entries_;
};

}  // namespace runtime
