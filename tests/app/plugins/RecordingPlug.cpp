// A stand-in plug-in for the loader and volhost tests. StartPlug keeps what it was given and
// acts on its parameter text:
//   "refuse"  returns kPlugInRefused;          "fail"  returns kPlugInFailed;
//   "form"    starts a form through DsPlugIn that shows [100001000] with the received value
//             "X", parameter 7/CFA002 and the user, joined by "/", and closes in BeforeStart;
//   "throw"   starts a form whose BeforeStart raises "test plug-in failed";
//   "wait"    starts a form that stays open after BeforeStart;
//   anything else returns kPlugInClosed.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/Forms.h"
#include "host/PlugIn.h"

#define TESTPLUG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

unsigned char lastText[256];
std::int32_t lastHost = 0;

class TestForm : public host::TfrmRadical {
 public:
  TestForm(const host::HostContext& context, std::string mode)
      : host::TfrmRadical(context), mode_(std::move(mode)) {}
  bool BeforeStart() override {
    if (!host::TfrmRadical::BeforeStart()) return false;
    if (mode_ == "throw") throw std::runtime_error("test plug-in failed");
    if (mode_ == "form") {
      host::TurDECoder& host = DECoder();
      host.QORMsgDlg("100001000",
                     {host.GetReceiveValue("X") + "/" + host.GetInfo(7, "CFA002") + "/" +
                      host.GetInfo(1, "ID")},
                     0, "");
      Close();
    }
    return true;
  }

 private:
  std::string mode_;
};

std::string mode;

host::TfrmRadical* CreateTestForm(const host::HostContext& context) {
  return new TestForm(context, mode);
}

}  // namespace

TESTPLUG_EXPORT std::int32_t StartPlug(std::int32_t hostInt, const unsigned char* text) {
  lastHost = hostInt;
  std::memset(lastText, 0, sizeof lastText);
  std::memcpy(lastText, text, 1 + text[0]);
  const std::string given(reinterpret_cast<const char*>(text) + 1, text[0]);
  if (given == "refuse") return host::kPlugInRefused;
  if (given == "fail") return host::kPlugInFailed;
  if (given == "form" || given == "throw" || given == "wait") {
    mode = given;
    unsigned char copy[256];
    std::memcpy(copy, text, 1 + text[0]);
    return host::DsPlugIn(&CreateTestForm, hostInt, copy);
  }
  return host::kPlugInClosed;
}

// What the last StartPlug received: the host integer and the 256-byte text buffer.
TESTPLUG_EXPORT std::int32_t TestPlugLastHost() { return lastHost; }
TESTPLUG_EXPORT void TestPlugLastText(unsigned char* out) {
  std::memcpy(out, lastText, sizeof lastText);
}
