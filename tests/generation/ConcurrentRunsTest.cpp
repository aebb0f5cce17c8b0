// Several workstations generating at once on one ledger: every run completes with vouchers of
// its own numbers, and the vouchers of one run follow one another.
#include <gtest/gtest.h>

#include <QProcess>
#include <map>
#include <memory>

#include "support/LedgerFixture.h"
#include "support/OdbcBackend.h"
#include "support/QtApp.h"
#include "support/VolhostProcess.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace volda28 {
namespace {

struct Workload {
  const char* name;
  int balanceRows;  // on one income account, a customer each
  int vouchersEach;
  std::size_t linesEach;  // of the first voucher of a run
};

class ConcurrentRuns : public ::testing::TestWithParam<Workload> {};

TEST_P(ConcurrentRuns, EightProcessesGetDistinctNumbers) {
  const Workload& w = GetParam();
  testsupport::TestApp();
  testsupport::LedgerFixture ledger;
  ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
  ledger.AddAccount({.code = "5101", .profitAccount = "3131", .customer = "T"});
  ledger.db().begin();
  for (int i = 0; i < w.balanceRows; ++i)
    ledger.AddBalance(
        {.account = "5101", .credit = 100.0 + i, .customer = "C" + std::to_string(1000 + i)});
  ledger.db().commit();

  constexpr int kRuns = 8;
  std::vector<std::unique_ptr<QProcess>> runs;
  for (int i = 0; i < kRuns; ++i) {
    auto process = std::make_unique<QProcess>();
    QStringList args = {"run", "VOLDA28"};
    // The ledger by the run's backend: "--db FILE", or "--odbc ..." through the ODBC driver.
    for (const std::string& arg : testsupport::VolhostLedgerArgs(ledger.path()))
      args << QString::fromStdString(arg);
    // Each workstation's user makes its vouchers (NDA009), so that they can be told apart.
    args << "--user" << QString("WS%1").arg(i) << "--receive" << QString("_Parent=WS%1").arg(i)
         << "--receive"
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

  const int total = kRuns * w.vouchersEach;
  std::vector<std::string> expected;
  for (int n = 1; n <= total; ++n) {
    const std::string tail = std::to_string(n);
    expected.push_back("200401" + std::string(8 - tail.size(), '0') + tail);
  }
  EXPECT_EQ(ledger.VoucherNumbers("02"), expected);
  std::map<std::string, std::vector<int>> byRun;  // maker -> running numbers
  for (const std::string& number : expected) {
    ledger.ExpectBalanced("02", number);
    byRun[ledger.Header("02", number).user].push_back(std::stoi(number.substr(6)));
  }
  ASSERT_EQ(byRun.size(), static_cast<std::size_t>(kRuns));
  for (const auto& [user, numbers] : byRun) {
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(w.vouchersEach)) << user;
    EXPECT_EQ(numbers.back() - numbers.front(), w.vouchersEach - 1)
        << user << "'s vouchers do not follow one another";
    EXPECT_EQ(ledger.Lines("02", expected[numbers.front() - 1]).size(), w.linesEach) << user;
  }
}

INSTANTIATE_TEST_SUITE_P(Ledgers, ConcurrentRuns,
                         ::testing::Values(Workload{"OneVoucherEach", 20, 1, 21},
                                           // 499 P&L lines and their merged counter-line.
                                           Workload{"FourVouchersEach", 1500, 4, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace volda28
