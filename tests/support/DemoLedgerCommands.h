#pragma once
// A test of volhost commands on a demo ledger of its own, in a folder that goes with the test.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "support/VolhostProcess.h"

namespace testsupport {

class DemoLedgerCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    db = folder.filePath("demo.sqlite").toStdString();
    ASSERT_EQ(RunVolhost({"init", "--db", db, "--demo"}).exitCode, 0);
  }
  // volhost COMMAND --db <the demo ledger> ARGS...
  ProcessResult Volhost(std::vector<std::string> args,
                        const std::map<std::string, std::string>& environment = {}) {
    args.insert(args.begin() + 1, {"--db", db});
    return RunVolhost(args, environment);
  }

  QTemporaryDir folder;
  std::string db;
};

}  // namespace testsupport
