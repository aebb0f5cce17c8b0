// Several workstations generating at once on one ledger: every run completes with a voucher
// of its own number.
#include <gtest/gtest.h>

#include <QProcess>
#include <memory>

#include "support/LedgerFixture.h"
#include "support/OdbcBackend.h"
#include "support/QtApp.h"
#include "support/VolhostProcess.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace volda28 {
namespace {

TEST(ConcurrentRuns, FourProcessesGetDistinctNumbers) {
  testsupport::TestApp();
  testsupport::LedgerFixture ledger;
  ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
  for (int i = 0; i < 20; ++i) {
    const std::string code = "51" + std::to_string(10 + i);
    ledger.AddAccount({.code = code, .profitAccount = "3131"});
    ledger.AddBalance({.account = code, .credit = 100.0 + i});
  }

  constexpr int kRuns = 4;
  std::vector<std::unique_ptr<QProcess>> runs;
  for (int i = 0; i < kRuns; ++i) {
    auto process = std::make_unique<QProcess>();
    QStringList args = {"run", "VOLDA28"};
    // The ledger by the run's backend: "--db FILE", or "--odbc ..." through the ODBC driver.
    for (const std::string& arg : testsupport::VolhostLedgerArgs(ledger.path()))
      args << QString::fromStdString(arg);
    args << "--receive" << QString("_Parent=WS%1").arg(i) << "--receive"
         << "_ParamValue1=20040131"
         << "--headless";
    process->start(QString::fromStdString(testsupport::VolhostPath()), args);
    runs.push_back(std::move(process));
  }
  for (auto& process : runs) {
    ASSERT_TRUE(process->waitForFinished(120000)) << "a run did not finish";
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
  }

  const std::vector<std::string> numbers = ledger.VoucherNumbers("02");
  EXPECT_EQ(numbers, (std::vector<std::string>{"20040100000001", "20040100000002", "20040100000003",
                                               "20040100000004"}));
  for (const std::string& number : numbers) {
    ledger.ExpectBalanced("02", number);
    EXPECT_EQ(ledger.Lines("02", number).size(), 21u);
  }
}

}  // namespace
}  // namespace volda28
