// The library as the host loads it: one export, StartPlug, which starts the form on the
// host session that the host integer names.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/PlugIn.h"
#include "support/LedgerFixture.h"
#include "support/QtApp.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace volda28 {
namespace {

using StartPlugFunction = std::int32_t (*)(std::int32_t, const unsigned char*);

// Loads the built library with dlopen and calls it through the looked-up StartPlug, so the tests
// cross the same boundary as a host does. The calls go from a session handle and a length-prefixed
// text to a result code.
class StartPlugExport : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::TestApp();
    // RTLD_NOW resolves the functions at once, so an unresolved one fails here and not in the
    // middle of a test.
    library = dlopen(VOLHOST_TEST_BIN_DIR "/libVOLDA28.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    startPlug = reinterpret_cast<StartPlugFunction>(dlsym(library, "StartPlug"));
    ASSERT_NE(startPlug, nullptr) << dlerror();
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp has failed, and then library may be null.
    if (library) dlclose(library);
  }

  void* library = nullptr;
  StartPlugFunction startPlug = nullptr;
};

TEST_F(StartPlugExport, OnlyStartPlugLeavesTheLibrary) {
  // These are the mangled names of CreateFrmVOLda28 and TfrmVOLda28::BeforeStart. A changed
  // signature changes the name, and the check would then pass without testing anything.
  EXPECT_EQ(dlsym(library, "_ZN7volda2816CreateFrmVOLda28ERKN4host11HostContextE"), nullptr);
  EXPECT_EQ(dlsym(library, "_ZN7volda2811TfrmVOLda2811BeforeStartEv"), nullptr);
}

TEST_F(StartPlugExport, UnknownHostSessionFailsWithoutReadingBeyondTheText) {
  // Exactly as long as their length bytes say: a read beyond would show under the sanitizer.
  std::vector<unsigned char> empty = {0};
  // The longest text: a length byte of 255 and as many characters, 256 bytes in all.
  std::vector<unsigned char> full(256, 'x');
  full[0] = 255;
  EXPECT_EQ(startPlug(-12345, empty.data()), host::kPlugInFailed);
  EXPECT_EQ(startPlug(-12345, full.data()), host::kPlugInFailed);
  EXPECT_EQ(startPlug(-12345, nullptr), host::kPlugInFailed);
  EXPECT_EQ(full[0], 255);
}

TEST_F(StartPlugExport, UnattendedStartMakesTheVoucherAndCloses) {
  testsupport::LedgerFixture ledger;
  ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
  ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
  // The credit of 42 on 5101 gives the run something to carry to 3131, its profit account.
  ledger.AddBalance({.account = "5101", .credit = 42});
  testsupport::LedgerSession run(ledger);
  run.session().SetReceiveValue("_Parent", "VOLDA27");
  run.session().SetReceiveValue("_ParamValue1", "20040131");
  const unsigned char text[] = {3, 'a', 'b', 'c'};

  EXPECT_EQ(startPlug(run.session().handle(), text), host::kPlugInClosed);
  EXPECT_TRUE(run.session().errors().empty());
  // The number is the month, 200401, followed by 00000001.
  EXPECT_EQ(ledger.VoucherNumbers("02"), (std::vector<std::string>{"20040100000001"}));
  ledger.ExpectBalanced("02", "20040100000001");
}

}  // namespace
}  // namespace volda28
