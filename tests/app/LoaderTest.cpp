// Loading plug-in modules by name, in process, with the stand-in plug-ins of tests/app/plugins.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTemporaryDir>
#include <string>

#include "host/Errors.h"
#include "host/PlugIn.h"
#include "runtime/PlugInLoader.h"
#include "runtime/Session.h"
#include "sql/SqliteGateway.h"
#include "sql/SqliteLedger.h"
#include "support/QtApp.h"

namespace {

// A test here gets its own ledger file in a temporary folder and a session over it, with the
// module search path set in the environment for its duration. Tests run a module by name through
// RunModule, then LastText asks the same loaded library what it was handed.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::TestApp();
    // The first entry does not exist, so a module is found only if the search goes on past a
    // missing directory. The final 1 replaces a value inherited from the environment.
    setenv("VOLHOST_PLUGIN_PATH", "/nonexistent:" VOLHOST_TEST_PLUGIN_DIR, 1);
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("ledger.sqlite").toStdString();
    sqldb::CreateSqliteLedger(path, false);
    auto recording = std::make_unique<runtime::RecordingMessageSink>();
    // Taken before the move below, which leaves recording empty.
    sink = recording.get();
    session = std::make_unique<runtime::Session>(sqldb::OpenSqliteGateway(path),
                                                 std::move(recording), true);
  }
  void TearDown() override { unsetenv("VOLHOST_PLUGIN_PATH"); }

  // What the stand-in plug-in received last.
  static std::string LastText(std::int32_t* host = nullptr) {
    // RTLD_NOLOAD gives a handle only to a library already in the process, so this must follow a
    // RunModule call. The dlclose below gives back just the reference taken here.
    void* library = dlopen(VOLHOST_TEST_PLUGIN_DIR "/libVOLTESTPLUG.so", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(library, nullptr) << "the loader keeps the module loaded";
    if (library == nullptr) return {};
    auto lastHost = reinterpret_cast<std::int32_t (*)()>(dlsym(library, "TestPlugLastHost"));
    auto lastText = reinterpret_cast<void (*)(unsigned char*)>(dlsym(library, "TestPlugLastText"));
    unsigned char buffer[256];
    lastText(buffer);
    if (host) *host = lastHost();
    dlclose(library);
    // Byte 0 is the length and the text starts at byte 1: "a" arrives as 1, 'a'. The longest text,
    // 255 bytes, fills the 256-byte buffer exactly.
    return std::string(reinterpret_cast<char*>(buffer) + 1, buffer[0]);
  }

  // Turns a HostError into its message; an exception of another type escapes and fails the test.
  // "(no error)" contains none of the texts searched for, so a module that starts unexpectedly
  // fails the check too.
  std::string ErrorOf(const std::string& module, const std::string& text = {}) {
    try {
      runtime::RunModule(module, *session, text);
    } catch (const host::HostError& error) {
      return error.what();
    }
    return "(no error)";
  }

  // Declared before session, so it is destroyed after it: the ledger file is removed only once the
  // session is gone.
  QTemporaryDir folder;
  runtime::RecordingMessageSink* sink = nullptr;
  std::unique_ptr<runtime::Session> session;
};

TEST_F(LoaderTest, PassesTheSessionHandleAndTheLengthPrefixedText) {
  // Both ends of what one length byte can count, 0 and 255, and a short text between them.
  for (const std::string& text : {std::string(), std::string("a"), std::string(255, 'x')}) {
    EXPECT_EQ(runtime::RunModule("VOLTESTPLUG", *session, text), host::kPlugInClosed);
    std::int32_t host = 0;
    EXPECT_EQ(LastText(&host), text);
    EXPECT_EQ(host, session->handle());
  }
}

TEST_F(LoaderTest, ReturnsWhatStartPlugReturns) {
  EXPECT_EQ(runtime::RunModule("VOLTESTPLUG", *session, "refuse"), host::kPlugInRefused);
  EXPECT_EQ(runtime::RunModule("VOLTESTPLUG", *session, "fail"), host::kPlugInFailed);
  session->SetReceiveValue("X", "hello");
  session->SetParameter(7, "CFA002", "2004");
  EXPECT_EQ(runtime::RunModule("VOLTESTPLUG", *session, "form"), host::kPlugInClosed);
  ASSERT_EQ(session->messages().size(), 1u);
  // The receive value X and the parameter 7:CFA002 set above, joined by slashes; nothing follows
  // the last slash.
  EXPECT_EQ(session->messages()[0].text, "hello/2004/");
}

TEST_F(LoaderTest, RefusesWhatItCannotStart) {
  const std::string missing = ErrorOf("VOLNOSUCH");
  EXPECT_NE(missing.find("libVOLNOSUCH.so"), std::string::npos) << missing;
  EXPECT_NE(missing.find(VOLHOST_TEST_PLUGIN_DIR), std::string::npos) << missing;

  const std::string noEntry = ErrorOf("VOLNOENTRY");
  EXPECT_NE(noEntry.find("StartPlug"), std::string::npos) << noEntry;
  EXPECT_NE(noEntry.find("libVOLNOENTRY.so"), std::string::npos) << noEntry;

  EXPECT_NE(ErrorOf("../testplugins/VOLTESTPLUG").find("Not a module name"), std::string::npos);
  // One byte more than the length byte can count.
  EXPECT_NE(ErrorOf("VOLTESTPLUG", std::string(256, 'x')).find("255"), std::string::npos);
}

TEST(LengthPrefixedText, HoldsTheLengthByteAndTheText) {
  const auto empty = runtime::LengthPrefixedText("");
  // The size is 256 even for an empty text: the buffer is fixed, and only byte 0 tells how much of
  // it is text.
  ASSERT_EQ(empty.size(), 256u);
  EXPECT_EQ(empty[0], 0);
  const auto full = runtime::LengthPrefixedText(std::string(255, 'z'));
  EXPECT_EQ(full[0], 255);
  EXPECT_EQ(full[255], 'z');
  EXPECT_THROW(runtime::LengthPrefixedText(std::string(256, 'z')), host::HostError);
}

}  // namespace
