// The plug-in links the host's interfaces and controls only: no database library is behind it,
// and the demo company is in no library at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What `command` prints about `library`.
std::string Output(const std::string& command, const std::string& library) {
  std::string text;
  FILE* pipe = popen((command + " '" + library + "' 2>&1").c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
  pclose(pipe);
  return text;
}

std::string Dependencies(const std::string& library) { return Output("ldd", library); }
std::string Symbols(const std::string& library) { return Output("nm -D --defined-only", library); }

const std::string kBin = VOLHOST_TEST_BIN_DIR;

TEST(LibraryLayers, ThePlugInLinksNoDatabaseLibrary) {
  const std::string plugIn = Dependencies(kBin + "/libVOLDA28.so");
  ASSERT_NE(plugIn.find("libvolhost.so"), std::string::npos) << plugIn;
  for (const char* database : {"libsqlite3", "libodbc", "libvolsql", "libvolruntime"})
    EXPECT_EQ(plugIn.find(database), std::string::npos) << database << " in\n" << plugIn;
  const std::string interfaces = Dependencies(kBin + "/libvolhost.so");
  for (const char* database : {"libsqlite3", "libodbc"})
    EXPECT_EQ(interfaces.find(database), std::string::npos) << database << " in\n" << interfaces;
}

TEST(LibraryLayers, TheDemoCompanyIsInNoLibrary) {
  for (const char* library : {"libvolhost.so", "libvolsql.so", "libvolruntime.so", "libVOLDA28.so"})
    EXPECT_EQ(Symbols(kBin + "/" + library).find("FillDemoLedger"), std::string::npos) << library;
}

}  // namespace
