// A ledger whose texts are stored in UTF-16, little- or big-endian, as another tool may make
// it: every command reads and writes its texts as on the same ledger in UTF-8. Copies of the
// demo company close December as the demo does, and each command prints what it prints on the
// UTF-8 demo; the file keeps its encoding.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <regex>

#include "support/LedgerCopy.h"
#include "support/VolhostProcess.h"

namespace {

using testsupport::RunVolhost;

// The month closed on the ledger, with texts of its own written and read back, and what each
// command printed; the local times of the closing records are left out.
std::string CloseDecember(const std::string& db) {
  const std::vector<std::vector<std::string>> commands = {
      {"run", "VOLDA28", "--receive", "_Parent=CLI", "--receive", "_ParamValue1=20041231",
       "--headless", "--user", "张三"},
      {"vouchers"},
      {"voucher", "01-20041200000003"},
      {"params", "7:CAA003=年", "1:ID=会计"},
      {"params"},
      {"post", "--period", "200412"},
      {"run", "VOLDA28", "--receive", "_Parent=CLI", "--receive", "_ParamValue1=20041231",
       "--headless", "--json"},
      {"reverse", "01-20041200000003"},
      {"vouchers", "--json"},
      {"voucher", "01-20041200000004"},
      {"delete", "01-20041200000004"},
      {"close", "--period", "200412"},
      {"reopen", "--reason", "补记 一张发票"},
      {"periods", "--json"},
      {"balances", "--period", "200412"},
  };
  std::string printed;
  for (std::vector<std::string> args : commands) {
    args.insert(args.begin() + (args[0] == "run" ? 2 : 1), {"--db", db});
    const auto result = RunVolhost(args);
    printed +=
        "$ " + args[0] + "\n" + std::to_string(result.exitCode) + "\n" + result.out + result.err;
  }
  static const std::regex time("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}");
  return std::regex_replace(printed, time, "<time>");
}

TEST(Utf16Ledger, EveryCommandReadsAndWritesItsTextsAsInUtf8) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string demo = folder.filePath("demo.sqlite").toStdString();
  ASSERT_EQ(RunVolhost({"init", "--db", demo, "--demo"}).exitCode, 0);
  std::vector<std::string> copies;
  for (const char* encoding : {"UTF-16le", "UTF-16be"}) {
    copies.push_back(folder.filePath(encoding).toStdString() + ".sqlite");
    testsupport::CopyLedgerInEncoding(demo, copies.back(), encoding);
  }
  const std::string expected = CloseDecember(demo);
  EXPECT_NE(expected.find("期间损益结转"), std::string::npos) << expected;
  EXPECT_NE(expected.find("制单 张三"), std::string::npos) << expected;
  EXPECT_NE(expected.find("1:ID=会计"), std::string::npos) << expected;
  for (const std::string& copy : copies) {
    SCOPED_TRACE(copy);
    const std::string encoding = testsupport::LedgerEncoding(copy);
    EXPECT_EQ(CloseDecember(copy), expected);
    EXPECT_EQ(testsupport::LedgerEncoding(copy), encoding);
    EXPECT_NE(encoding, "UTF-8");
  }
}

}  // namespace
