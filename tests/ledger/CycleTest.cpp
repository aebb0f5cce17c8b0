// The month closed whole, over many generated ledgers: the carry-forward (unattended, or
// attended with "按本期余额的相反方向结转" off and on), then the posting of what it made.
// Afterwards the balance query over the transfer range finds nothing, the profit-and-loss
// accounts are empty, the profit accounts hold what they held plus the net moved to them, and
// a second unattended run carries nothing forward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "LedgerVouchers.h"
#include "generation/Balances.h"
#include "host/Errors.h"
#include "ledger/Closing.h"
#include "ledger/OpenPeriod.h"
#include "ledger/Parameters.h"
#include "ledger/Posting.h"
#include "ledger/Rows.h"
#include "ledger/TrialBalance.h"
#include "ledger/VoucherList.h"
#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace ledgertest {
namespace {

using testsupport::LedgerFixture;
using testsupport::LedgerSession;

enum class Start { kUnattended, kAttended, kAttendedBySign };

struct Currency {
  const char* code;
  double rate;  // local per unit
};
const Currency kCurrencies[] = {{"RMB", 1}, {"USD", 8.2765}, {"JPY", 0.0781}};
const char* const kCodes[] = {"", "X1", "X2"};

// One generated ledger: its profit accounts with every mix of the auxiliary flags across the
// ledgers, P&L accounts of both normal directions, some with quantities, and balances in
// several currencies with all five auxiliary codes, on both sides.
class GeneratedLedger {
 public:
  explicit GeneratedLedger(int seed) : random_(seed), month_(1 + (seed * 5) % 12) {
    ledger_.SetParameter(7, "CFA002", "2004");
    ledger_.SetParameter(7, "CFA003", Month());
    const bool calendar = (seed / 3) % 2 == 0;
    ledger_.SetParameter(7, "CFA005", calendar ? "T" : "F");
    if (!calendar) {
      for (int m = 1; m <= 12; ++m) {
        const std::string mm = TwoDigits(m);
        ledger_.AddPeriod("2004", mm, "2004" + mm + "01", "2004" + mm + LastDay(m));
      }
      ledger_.AddPeriod("2005", "01", "20050101", "20050131");  // what December's close opens
    }
    const char* const profits[] = {"4103", "4104", "4105"};
    for (int k = 0; k < 3; ++k) {
      const int mask = (seed * 37 + k * 53) % 128;
      auto flag = [mask](int bit) { return std::string((mask >> bit) & 1 ? "T" : "F"); };
      ledger_.AddAccount({.code = profits[k],
                          .accountClass = "3",
                          .carryForward = "F",
                          .department = flag(0),
                          .foreignCurrency = flag(1),
                          .quantity = flag(2),
                          .customer = flag(3),
                          .employee = flag(4),
                          .supplier = flag(5),
                          .projectItem = flag(6)});
      ledger_.AddBalance({.account = profits[k], .period = "01", .credit = 1000.0 * (k + 1)});
    }
    for (int a = 0; a < 6; ++a) {
      const std::string code = "60" + TwoDigits(a + 1);
      const bool quantities = Pick(3) == 0;
      ledger_.AddAccount({.code = code,
                          .profitAccount = profits[Pick(3)],
                          .normalDirection = a % 2 ? 1 : -1,
                          .quantity = quantities ? "T" : "F"});
      const int groups = 1 + Pick(4);
      for (int g = 0; g < groups; ++g) AddGroup(code, quantities);
    }
  }

  LedgerFixture& ledger() { return ledger_; }
  std::string Month() const { return TwoDigits(month_); }
  std::string Date() const { return "2004" + Month() + LastDay(month_); }
  volda28::PeriodRange Range() const { return {"200401", "2004" + Month()}; }

 private:
  int Pick(int n) { return static_cast<int>(random_() % n); }
  static std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
  static std::string LastDay(int month) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return std::to_string(days[month - 1]);
  }

  // Rows of one account, currency and set of codes, all on one side, so that their local and
  // foreign sums and quantities keep one sign. Amounts have cents, as vouchers carry them.
  void AddGroup(const std::string& account, bool quantities) {
    const bool debit = Pick(2) == 0;
    const Currency* currency = nullptr;
    testsupport::Balance row{.account = account};
    do {  // a group of its own, not one of the account's others
      currency = &kCurrencies[Pick(3)];
      row.currency = currency->code;
      row.employee = kCodes[Pick(3)];
      row.department = kCodes[Pick(3)];
      row.customer = kCodes[Pick(3)];
      row.supplier = kCodes[Pick(3)];
      row.project = kCodes[Pick(3)];
    } while (!groups_
                  .insert(account + row.currency + "/" + row.employee + "/" + row.department + "/" +
                          row.customer + "/" + row.supplier + "/" + row.project)
                  .second);
    // One row per period and group, as a ledger keeps them.
    std::vector<int> months;
    for (int m = 1; m <= month_; ++m) months.push_back(m);
    std::shuffle(months.begin(), months.end(), random_);
    months.resize(std::min<std::size_t>(months.size(), 1 + Pick(3)));
    for (int month : months) {
      row.period = TwoDigits(month);
      const long long foreignCents = 100000 + Pick(9000000);
      const long long localCents = std::llround(foreignCents * currency->rate);
      const double quantity = quantities ? 0.5 * (1 + Pick(40)) : 0;
      row.debit = debit ? localCents / 100.0 : 0;
      row.credit = debit ? 0 : localCents / 100.0;
      row.foreignDebit = debit ? foreignCents / 100.0 : 0;
      row.foreignCredit = debit ? 0 : foreignCents / 100.0;
      row.quantityDebit = debit ? quantity : 0;
      row.quantityCredit = debit ? 0 : quantity;
      ledger_.AddBalance(row);
    }
  }

  LedgerFixture ledger_;
  std::set<std::string> groups_;
  std::mt19937 random_;
  int month_;
};

// The net of every balance group in the range (account, currency and codes): local, foreign
// and quantity, summed exactly by the database. The range is of years and periods, as every
// backend reads it.
struct Net {
  host::Decimal local, foreign;
  double quantity = 0;
};
std::map<std::string, Net> NetsByGroup(host::Gateway& gateway, const volda28::PeriodRange& range) {
  ledger::Rows rows(gateway.query(
      "select NFA001, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009, sum(NFA011-NFA012) AS L, "
      "sum(NFA015-NFA016) AS F, sum(NFA017-NFA018) AS Q from KJSNFA where (NFA002 > :Y1 or "
      "(NFA002 = :Y2 and NFA003 >= :P1)) and (NFA002 < :Y3 or (NFA002 = :Y4 and NFA003 <= :P2)) "
      "group by NFA001, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009",
      {range.first.substr(0, 4), range.first.substr(0, 4), range.first.substr(4),
       range.last.substr(0, 4), range.last.substr(0, 4), range.last.substr(4)}));
  std::map<std::string, Net> nets;
  while (rows.Next()) {
    std::string key;
    for (const char* c : {"NFA001", "NFA004", "NFA005", "NFA006", "NFA007", "NFA008", "NFA009"})
      key += rows.Text(c) + "/";
    nets[key] = {*rows.Money("L"), *rows.Money("F"), *rows.Number("Q")};
  }
  return nets;
}

// The local net of each account in the range.
std::map<std::string, host::Decimal> NetsByAccount(host::Gateway& gateway,
                                                   const volda28::PeriodRange& range) {
  std::map<std::string, host::Decimal> nets;
  for (const auto& [key, net] : NetsByGroup(gateway, range))
    nets[key.substr(0, key.find('/'))] += net.local;
  return nets;
}

std::map<std::string, std::string> ProfitAccounts(host::Gateway& gateway) {
  std::map<std::string, std::string> profitOf;
  ledger::Rows rows(gateway.query("select NBA001, NBA031 from KJSNBA where NBA007 = '5'"));
  while (rows.Next()) profitOf[rows.Text("NBA001")] = rows.Text("NBA031");
  return profitOf;
}

class Cycle : public ::testing::TestWithParam<int> {};

TEST_P(Cycle, CarryForwardAndPostingCloseTheMonth) {
  const int seed = GetParam();
  const auto start = static_cast<Start>(seed % 3);
  GeneratedLedger generated(seed);
  LedgerFixture& ledger = generated.ledger();
  const auto range = generated.Range();
  SCOPED_TRACE("transfer month 2004" + generated.Month());

  LedgerSession run(ledger);
  host::Gateway& db = run.gateway();
  const auto profitOf = ProfitAccounts(db);
  auto expected = NetsByAccount(db, range);
  for (const auto& [account, profit] : profitOf) {
    expected[profit] += expected[account];
    expected[account] = 0;
  }

  if (start == Start::kUnattended) {
    testsupport::RunUnattended(run, generated.Date());
  } else {
    testsupport::GenerateAttended(
        run, {.date = generated.Date(), .reverseBySign = start == Start::kAttendedBySign});
  }
  ASSERT_TRUE(run.session().errors().empty()) << run.session().errors().front();
  const auto made = ledger::ListVouchers(db, {.unpostedOnly = true});
  ASSERT_FALSE(made.empty()) << "the carry-forward made no voucher";
  const std::string month = "2004" + generated.Month();
  const ledger::ClosingContext who{"U01", "2005-01-05 10:00:00.000"};
  EXPECT_THROW(ledger::ClosePeriod(db, month, who), host::RefusedError)
      << "closed with the carry-forward unposted";
  const auto posted = ledger::PostPeriod(db, month, {"U01", "20050105"});
  ASSERT_EQ(posted.posted.size(), made.size());
  for (std::size_t v = 0; v < made.size(); ++v)
    EXPECT_EQ(posted.posted[v].key.ToString(), made[v].key.ToString());

  EXPECT_FALSE(
      db.query(volda28::BalanceQuery(range).text, volda28::BalanceQuery(range).params)->next())
      << "the balance query still finds a balance to carry";
  for (const auto& [group, net] : NetsByGroup(db, range)) {
    const std::string account = group.substr(0, group.find('/'));
    if (!profitOf.count(account)) continue;
    EXPECT_EQ(net.local, 0) << group;
    EXPECT_EQ(net.foreign, 0) << group;
    EXPECT_LT(std::fabs(net.quantity), 1e-9) << group;
  }
  for (const auto& [account, net] : NetsByAccount(db, range))
    EXPECT_EQ(net, expected[account]) << "account " << account;
  // The trial balance of the transfer month says the same: the ledger holds no year before.
  const auto balance = ledger::ReadTrialBalance(
      db, ledger::ExistingPeriodOfKey(db, ledger::CalendarPeriods(db), range.last));
  ASSERT_FALSE(balance.accounts.empty());
  for (const auto& account : balance.accounts)
    EXPECT_EQ(account.Closing(), expected[account.code]) << "trial balance of " << account.code;

  LedgerSession second(ledger);
  testsupport::RunUnattended(second, generated.Date());
  EXPECT_TRUE(second.session().errors().empty());
  EXPECT_EQ(ledger::ListVouchers(db, {}).size(), made.size()) << "a second run carried forward";

  // The month closes now, and opens again.
  const std::string next = generated.Month() == "12"
                               ? "200501"
                               : "2004" + std::string(generated.Month() < "09" ? "0" : "") +
                                     std::to_string(std::stoi(generated.Month()) + 1);
  EXPECT_EQ(ledger::ClosePeriod(db, month, who).Key(), next);
  EXPECT_EQ(ledger::ReadOpenPeriod(db).Key(), next);
  EXPECT_EQ(ledger::ReopenPeriod(db, month, "a late invoice", who).Key(), month);
  const auto records = ledger::ReadClosingRecords(db);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1], (ledger::ClosingRecord{month, "REOPEN", "U01", who.at, "a late invoice"}));
}

// The carry-forward posted and unposted again: every balance row is as it was, those the
// posting made are left at zero; posted again, every row is as the first posting left it.
TEST_P(Cycle, UnpostingTheCarryForwardGivesTheBalancesBack) {
  GeneratedLedger generated(GetParam());
  LedgerFixture& ledger = generated.ledger();
  SCOPED_TRACE("transfer month 2004" + generated.Month());
  LedgerSession run(ledger);
  host::Gateway& db = run.gateway();
  testsupport::RunUnattended(run, generated.Date());
  ASSERT_TRUE(run.session().errors().empty()) << run.session().errors().front();
  const auto made = ledger::ListVouchers(db, {.unpostedOnly = true});
  ASSERT_FALSE(made.empty());
  const std::string month = "2004" + generated.Month();

  const auto before = BalanceRows(ledger);
  ledger::PostPeriod(db, month, {"U01", "20050105"});
  const auto posted = BalanceRows(ledger);
  for (auto voucher = made.rbegin(); voucher != made.rend(); ++voucher)
    ASSERT_EQ(ledger::UnpostVoucher(db, voucher->key).posted.size(), 1u);
  auto after = BalanceRows(ledger);
  for (const std::string& row : before) {
    const auto found = std::find(after.begin(), after.end(), row);
    ASSERT_NE(found, after.end()) << "changed: " << row;
    after.erase(found);
  }
  for (const std::string& row : after)
    EXPECT_EQ(row.substr(row.find('|')), "| 0 0 0 0 0 0") << "made by the posting: " << row;
  EXPECT_EQ(ledger::ListVouchers(db, {.unpostedOnly = true}).size(), made.size());

  for (const auto& voucher : made) ledger::PostVoucher(db, voucher.key, {"U01", "20050105"});
  EXPECT_EQ(BalanceRows(ledger), posted);
}

INSTANTIATE_TEST_SUITE_P(Ledgers, Cycle, ::testing::Range(0, 24));

}  // namespace
}  // namespace ledgertest
