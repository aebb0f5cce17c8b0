// More balance rows than one voucher holds: as many vouchers as they need, each made of at most
// 499 balance rows in the order the balance query gives them, numbered one after another,
// posted all together or not at all, and each confirmed (and shown to a calling module).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "generation/BalanceFeed.h"
#include "generation/Balances.h"
#include "generation/PeriodRange.h"
#include "generation/VoucherRows.h"
#include "host/Errors.h"
#include "host/PlugIn.h"
#include "plugin/FrmVOLda28.h"
#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"
#include "support/OdbcBackend.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace volda28 {
namespace {

using testsupport::FailingGateway;
using testsupport::LedgerFixture;
using testsupport::LedgerSession;

constexpr int kRowsPerVoucher = 499;
constexpr const char* kProfit = "3131";

// A balance row: its account and customer.
using RowKey = std::pair<std::string, std::string>;

// A company that keeps its revenue and its costs by customer: balance rows alternately on an
// income and an expense account, one customer each, carried to a profit account that keeps no
// customers, so that each voucher's counter-lines merge into one debit and one credit line.
class CustomerLedger : public ::testing::Test {
 protected:
  void Fill(int rows) {
    testsupport::TestApp();
    ledger.AddAccount({.code = kProfit, .accountClass = "3", .carryForward = "F"});
    ledger.AddAccount({.code = "5101", .profitAccount = kProfit, .customer = "T"});
    ledger.AddAccount(
        {.code = "5401", .profitAccount = kProfit, .normalDirection = 1, .customer = "T"});
    // One transaction: a commit for each row would make the larger ledgers slow to set up.
    ledger.db().begin();
    for (int i = 0; i < rows; ++i) {
      const bool income = i % 2 == 0;
      testsupport::Balance balance{.account = income ? "5101" : "5401",
                                   .customer = "C" + std::to_string(100000 + i)};
      const double amount = 1 + (i % 997) * 1.01;
      (income ? balance.credit : balance.debit) = amount;
      ledger.AddBalance(balance);
      balances[{balance.account, balance.customer}] = amount;
    }
    ledger.db().commit();
    vouchers = (rows + kRowsPerVoucher - 1) / kRowsPerVoucher;
  }

  // The balance rows in the order that the balance query gives them, on the run's backend.
  std::vector<RowKey> QueryOrder() {
    auto gateway = testsupport::OpenLedgerGateway(ledger.path());
    const host::SqlStatement select = BalanceQuery(PeriodRangeOf("2004/01"));
    auto cursor = gateway->query(select.text, select.params);
    std::size_t account = 0, customer = 0;
    for (std::size_t c = 0; c < cursor->fields().size(); ++c) {
      if (cursor->fields()[c].name == "NFA001") account = c;
      if (cursor->fields()[c].name == "NFA007") customer = c;
    }
    std::vector<RowKey> order;
    while (cursor->next())
      order.emplace_back(std::get<std::string>(cursor->value(account)),
                         std::get<std::string>(cursor->value(customer)));
    return order;
  }

  // The numbers of `count` vouchers of January 2004, one after another from the first.
  static std::vector<std::string> Consecutive(int count) {
    std::vector<std::string> numbers;
    for (int i = 1; i <= count; ++i) {
      const std::string tail = std::to_string(i);
      numbers.push_back("200401" + std::string(8 - tail.size(), '0') + tail);
    }
    return numbers;
  }

  std::vector<std::string> Confirmed() {
    std::vector<std::string> numbers;
    auto cursor = ledger.db().query("select CNF002 from HOSTCONFIRM order by CNF002");
    while (cursor->next()) numbers.push_back(std::get<std::string>(cursor->value(0)));
    return numbers;
  }

  LedgerFixture ledger;
  std::map<RowKey, double> balances;  // the local amount of each balance row
  int vouchers = 0;                   // how many the balance rows need
};

class ManyVouchers : public CustomerLedger, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { Fill(GetParam()); }
};

TEST_P(ManyVouchers, EachHoldsItsShareOfTheBalanceRowsInTheQueryOrder) {
  const int rows = GetParam();
  LedgerSession run(ledger);
  auto form = testsupport::RunUnattended(run, "20040131");
  ASSERT_FALSE(run.session().errorReached()) << run.session().errors().front();
  EXPECT_TRUE(form->IsClosed());

  const std::vector<std::string> numbers = ledger.VoucherNumbers("02");
  ASSERT_EQ(numbers, Consecutive(vouchers));
  const std::vector<RowKey> order = QueryOrder();
  ASSERT_EQ(order.size(), static_cast<std::size_t>(rows));
  std::set<RowKey> posted;
  for (int v = 0; v < vouchers; ++v) {
    SCOPED_TRACE("voucher " + numbers[v]);
    ledger.ExpectBalanced("02", numbers[v]);
    const auto lines = ledger.Lines("02", numbers[v]);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().line, "001");
    EXPECT_EQ(lines.back().line, LineNumberText(static_cast<int>(lines.size())));
    // Its P&L lines are the next share of the balance rows, each with its own balance.
    std::set<RowKey> share;
    std::set<std::string> accounts;
    for (const auto& line : lines) {
      if (line.account == kProfit) continue;
      const RowKey key{line.account, line.customer};
      EXPECT_TRUE(posted.insert(key).second) << line.account << " " << line.customer << " again";
      share.insert(key);
      accounts.insert(line.account);
      EXPECT_DOUBLE_EQ(line.local, balances.at(key)) << line.account << " " << line.customer;
    }
    const auto from = order.begin() + v * kRowsPerVoucher;
    const auto to = order.begin() + std::min(rows, (v + 1) * kRowsPerVoucher);
    EXPECT_EQ(share, std::set<RowKey>(from, to));
    // The counter-lines of each P&L account merge within the voucher, and only there.
    EXPECT_EQ(lines.size(), share.size() + accounts.size());
  }
  EXPECT_EQ(posted.size(), balances.size());

  // Each confirmed, then all listed to the calling module at once.
  EXPECT_EQ(Confirmed(), numbers);
  ASSERT_EQ(run.session().partnerCalls().size(), 1u);
  const runtime::PartnerCall& shown = run.session().partnerCalls().front();
  EXPECT_EQ(shown.module, "VOLDA09");
  EXPECT_EQ(host::TextList(shown.args.begin() + 1, shown.args.end()), numbers);
}

struct Fault {
  const char* statement;
  int failAt;  // the how-manieth statement with that text fails
};

// A fault in each kind of statement of the third voucher (the last where there are only two).
std::vector<Fault> FaultsInTheThirdVoucher(int rows, int vouchers) {
  const int failing = std::min(2, vouchers - 1);  // 0-based
  const int itsRows = std::min(kRowsPerVoucher, rows - failing * kRowsPerVoucher);
  // Before it: full vouchers of 499 P&L lines and two counter-lines each.
  const int linesBefore = failing * (kRowsPerVoucher + 2);
  return {
      {"truncate table #TMPNDB", failing},
      {"insert into KJSNDA", failing + 1},
      {"insert into #TMPNDB", failing * 2 * kRowsPerVoucher + 2 * itsRows},
      {"insert into KJSNDB", linesBefore + 1},
      {"update KJSNDA", failing + 1},
  };
}

// A fault in the third voucher leaves the ledger as it was, whichever of its statements fails;
// the same form then generates them all.
TEST_P(ManyVouchers, AFaultInTheThirdVoucherLeavesTheLedgerAsItWas) {
  const std::vector<Fault> faults = FaultsInTheThirdVoucher(GetParam(), vouchers);
  const std::string before = ledger.Dump();
  for (const auto& fault : faults) {
    SCOPED_TRACE(std::string(fault.statement) + " #" + std::to_string(fault.failAt));
    FailingGateway* failingGateway = nullptr;
    LedgerSession run(ledger, [&](std::unique_ptr<host::Gateway> inner) {
      auto wrapper =
          std::make_unique<FailingGateway>(std::move(inner), fault.statement, fault.failAt);
      failingGateway = wrapper.get();
      return wrapper;
    });
    auto form = testsupport::MakeForm(run);
    ASSERT_TRUE(form->BeforeStart());
    form->edDate->SetText("20040131");
    EXPECT_THROW(form->Go(), host::DbError);
    EXPECT_EQ(failingGateway->matched(), fault.failAt) << "the fault was not reached";
    EXPECT_TRUE(ledger.Dump() == before) << "the ledger changed";
    EXPECT_TRUE(run.session().messages().empty());
    EXPECT_TRUE(form->LastOutcome().vouchers.empty());
    auto left = run.gateway().query("select count(*) from \"#TMPNDB\"");
    ASSERT_TRUE(left->next());
    EXPECT_EQ(std::get<std::int64_t>(left->value(0)), 0) << "working lines rolled back too";
    left.reset();

    if (&fault == &faults[0]) {
      form->Go();
      EXPECT_EQ(ledger.VoucherNumbers("02"), Consecutive(vouchers));
      ledger.Exec("delete from KJSNDB");
      ledger.Exec("delete from KJSNDA");
      ASSERT_TRUE(ledger.Dump() == before);
    }
  }
}

// The same faults in an unattended run, which reads the balance rows on a second connection
// while it writes the vouchers: the ledger stays as it was, and the reading ends with the run.
TEST_P(ManyVouchers, AFaultWhileTheBalancesAreReadAheadLeavesTheLedgerAsItWas) {
  const std::string before = ledger.Dump();
  for (const auto& fault : FaultsInTheThirdVoucher(GetParam(), vouchers)) {
    SCOPED_TRACE(std::string(fault.statement) + " #" + std::to_string(fault.failAt));
    FailingGateway* failingGateway = nullptr;
    LedgerSession run(ledger, [&](std::unique_ptr<host::Gateway> inner) {
      auto wrapper =
          std::make_unique<FailingGateway>(std::move(inner), fault.statement, fault.failAt, true);
      failingGateway = wrapper.get();
      return wrapper;
    });
    EXPECT_THROW(testsupport::RunUnattended(run, "20040131"), host::DbError);
    // Through ODBC there is no second connection: the rows are read first, as attended.
    if (!testsupport::UseOdbcBackend()) {
      EXPECT_EQ(failingGateway->readersGiven(), 1) << "the balance rows were not read ahead";
    }
    EXPECT_EQ(failingGateway->matched(), fault.failAt) << "the fault was not reached";
    EXPECT_TRUE(ledger.Dump() == before) << "the ledger changed";
  }
}

// Started as the host starts it (StartPlug), an unattended run begins to read its balances
// before its form is made, and takes those rows: the vouchers are those of a run that reads
// them when it asks.
TEST_P(ManyVouchers, BalancesReadFromBeforeTheFormIsMadeMakeTheSameVouchers) {
  const auto voucherLines = [this] {
    std::string text;
    for (const std::string& number : ledger.VoucherNumbers("02"))
      for (const testsupport::VoucherLine& l : ledger.Lines("02", number))
        text += number + " " + l.line + " " + l.account + " " + std::to_string(l.direction) + " " +
                l.customer + " " + std::to_string(l.local) + "\n";
    return text;
  };
  {
    LedgerSession run(ledger);
    testsupport::RunUnattended(run, "20040131");
    ASSERT_FALSE(run.session().errorReached()) << run.session().errors().front();
  }
  const std::string asked = voucherLines();
  ASSERT_FALSE(asked.empty());
  ledger.Exec("delete from HOSTCONFIRM");
  ledger.Exec("delete from KJSNDB");
  ledger.Exec("delete from KJSNDA");

  FailingGateway* gateway = nullptr;
  LedgerSession run(ledger, [&](std::unique_ptr<host::Gateway> inner) {
    auto wrapper = std::make_unique<FailingGateway>(std::move(inner), "", 0, true);
    gateway = wrapper.get();
    return wrapper;
  });
  run.session().SetReceiveValue("_Parent", "VOLDA27");
  run.session().SetReceiveValue("_ParamValue1", "20040131");
  unsigned char text[256] = {0};
  EXPECT_EQ(host::DsPlugIn(&CreateFrmVOLda28, run.session().handle(), text, &StartReadingBalances),
            host::kPlugInClosed);
  ASSERT_FALSE(run.session().errorReached()) << run.session().errors().front();
  EXPECT_TRUE(voucherLines() == asked) << "other vouchers";
  // Through ODBC there is no second connection to read on.
  EXPECT_EQ(gateway->readersGiven(), testsupport::UseOdbcBackend() ? 0 : 1)
      << "the rows read early were not the ones taken";
}

INSTANTIATE_TEST_SUITE_P(BalanceRows, ManyVouchers, ::testing::Values(500, 998, 1500, 5000),
                         [](const auto& info) { return std::to_string(info.param); });

// The wizard: one completion message that names the first voucher, the last and their count,
// and every voucher confirmed when CFA008 and CFA020 ask for it.
TEST_F(CustomerLedger, AttendedNamesFirstLastAndCountAndConfirmsEach) {
  Fill(1500);
  ledger.SetParameter(7, "CFA008", "T");
  ledger.SetParameter(7, "CFA020", "T");
  LedgerSession run(ledger);
  auto form = testsupport::GenerateAttended(run);
  ASSERT_FALSE(run.session().errorReached()) << run.session().errors().front();

  const std::vector<std::string> numbers = Consecutive(4);
  EXPECT_EQ(ledger.VoucherNumbers("02"), numbers);
  ASSERT_EQ(run.MessageCodes(), (std::vector<std::string>{"320101002"}));
  const runtime::ShownMessage& made = run.session().messages()[0];
  EXPECT_EQ(made.args,
            (host::TextList{"转账凭证-" + numbers.front(), "转账凭证-" + numbers.back(), "4"}));
  EXPECT_EQ(made.text, "凭证 转账凭证-20040100000001 至 转账凭证-20040100000004 已生成，共 4 张。");
  EXPECT_EQ(Confirmed(), numbers);
  EXPECT_TRUE(run.session().partnerCalls().empty()) << "VOLDA09 is a calling module's";
}

}  // namespace
}  // namespace volda28
