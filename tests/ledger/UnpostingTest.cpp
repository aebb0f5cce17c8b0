// Unposting (反记账): a posted voucher's lines taken out of the balance rows posting put them
// in, to the very amounts they had, the header unposted again; posting it again gives what the
// first posting gave. What cannot be unposted exactly is refused and nothing is written. Run
// natively and again through ODBC.
#include <gtest/gtest.h>

#include <algorithm>

#include "LedgerVouchers.h"
#include "host/Errors.h"
#include "ledger/Corrections.h"
#include "ledger/Posting.h"
#include "support/OdbcBackend.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace ledgertest {
namespace {

using testsupport::LedgerFixture;

// The expected messages below spell this key out, and the number a reversal gets, 20040100000002,
// follows on from it, so a change here has to be carried into them.
const ledger::VoucherKey kVoucher{"02", "20040100000001"};

// The rows of `rows` that are not in `others`.
std::vector<std::string> Without(std::vector<std::string> rows,
                                 const std::vector<std::string>& others) {
  // Each row of `others` strikes out at most one equal row, so duplicates count: {a, a} without
  // {a} leaves {a}. A row of `others` that has no match is passed over, which is why the posting
  // test compares in both directions.
  for (const std::string& row : others) {
    const auto found = std::find(rows.begin(), rows.end(), row);
    if (found != rows.end()) rows.erase(found);
  }
  return rows;
}

class Unposting : public ::testing::Test {
 protected:
  void SetUp() override {
    ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
    ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
    // Posting brings this row's debit to 0.1 + 0.2 + 0.0001 = 0.3001, and unposting must bring it
    // back to 0.1. Tenths have no exact binary form, so arithmetic in doubles could leave a
    // remainder here.
    ledger.AddBalance({.account = "5101", .period = "01", .debit = 0.1, .credit = 0.2});
    ledger.AddBalance({.account = "5101", .period = "01", .credit = 7, .department = "D1"});
    // The voucher's D1 line leaves these two codes unset, and it must still find this row with its
    // NULLs instead of getting a new one.
    ledger.Exec("update KJSNFA set NFA005 = NULL, NFA009 = NULL where NFA006 = 'D1'");
    // Four lines fall into three groups: the first two share the 5101 row without codes, the third
    // goes to the D1 row, and the last has no row until posting makes one. A negative credit is
    // among them, and the sides still agree: 0.2 + 0.0001 = 0.2001 and -3.5 + 3.7001 = 0.2001.
    AddVoucher(ledger, kVoucher.type, kVoucher.number, "20040131",
               {{.account = "5101", .direction = 1, .local = "0.2"},
                {.account = "5101", .direction = 1, .local = "0.0001"},
                {.account = "5101", .direction = -1, .local = "-3.5", .department = "D1"},
                {.account = "3131",
                 .direction = -1,
                 .local = "3.7001",
                 .foreign = "0.45",
                 .currency = "USD",
                 .quantity = "2.5",
                 .customer = "C"}});
    ledger.Exec("update KJSNDA set NDA007 = 0.2001, NDA008 = 0.2001");
    db = testsupport::OpenLedgerGateway(ledger.path());
  }
  void Post(const std::string& poster) { ledger::PostVoucher(*db, kVoucher, {poster, "20040201"}); }
  // Gives the message of the refusal after checking that the ledger's dump is unchanged. An action
  // that goes through gives "done", which matches no expected message, so the caller's comparison
  // fails. Exceptions other than HostError pass on to the test framework.
  std::string Refused(const std::function<void()>& action) {
    const std::string before = ledger.Dump();
    try {
      action();
    } catch (const host::HostError& error) {
      EXPECT_EQ(ledger.Dump(), before);
      return error.what();
    }
    return "done";
  }
  // Declared before `db`, so that the gateway is destroyed before the ledger it was opened on.
  LedgerFixture ledger;
  std::unique_ptr<host::Gateway> db;
};

TEST_F(Unposting, TakesTheLinesOutExactlyAndPostingAgainGivesTheSame) {
  const auto before = BalanceRows(ledger);
  Post("admin");
  const auto posted = BalanceRows(ledger);

  const auto unposted = ledger::UnpostVoucher(*db, kVoucher);
  ASSERT_EQ(unposted.posted.size(), 1u);
  EXPECT_EQ(unposted.posted[0].periodKey, "200401");
  EXPECT_EQ(unposted.posted[0].lines, 4);
  // Three rows for four lines, because the two debits of 5101 without codes are taken out of one
  // row.
  EXPECT_EQ(unposted.rowsUpdated, 3);
  EXPECT_EQ(unposted.rowsCreated, 0);
  EXPECT_EQ(PostedState(ledger, "02", kVoucher.number), "F  ");
  const auto after = BalanceRows(ledger);
  EXPECT_EQ(Without(after, before),
            (std::vector<std::string>{"3131 2004 01 USD   C   | 0 0 0 0 0 0"}))
      << "the row that posting made stays, at zero";
  EXPECT_EQ(Without(before, after), std::vector<std::string>{}) << "every other row as it was";

  // The zeroed USD row must be found and filled again; a second row for that group would make the
  // list differ from `posted`.
  Post("li");
  EXPECT_EQ(BalanceRows(ledger), posted);
  EXPECT_EQ(PostedState(ledger, "02", kVoucher.number), "T li 20040201");
}

TEST_F(Unposting, AVoucherNotPostedIsSaidSoAndLeftAsItIs) {
  const std::string before = ledger.Dump();
  // This outcome comes back in the result and not as an exception, unlike the refusals below.
  EXPECT_TRUE(ledger::UnpostVoucher(*db, kVoucher).notPosted);
  EXPECT_EQ(ledger.Dump(), before);
  Post("admin");
  ledger::UnpostVoucher(*db, kVoucher);
  EXPECT_TRUE(ledger::UnpostVoucher(*db, kVoucher).notPosted) << "unposted already";
}

// Each case on a ledger of its own, the voucher posted.
struct Refusal {
  const char* name;
  // Runs after the voucher is posted and before the dump that Refused compares with, so what it
  // changes does not count as written by the unposting.
  std::function<void(LedgerFixture&, host::Gateway&)> prepare;
  std::string message;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class UnpostingRefused : public Unposting, public ::testing::WithParamInterface<Refusal> {};

TEST_P(UnpostingRefused, WritesNothing) {
  Post("admin");
  GetParam().prepare(ledger, *db);
  // The message also picks the key: the case that starts with the number ending in 99 asks for a
  // voucher the ledger does not hold, all others for the posted one.
  const ledger::VoucherKey key = GetParam().message.rfind("Voucher 02-20040100000099", 0) == 0
                                     ? ledger::VoucherKey{"02", "20040100000099"}
                                     : kVoucher;
  EXPECT_EQ(Refused([&] { ledger::UnpostVoucher(*db, key); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnpostingRefused,
    ::testing::Values(
        Refusal{"Missing", [](LedgerFixture&, host::Gateway&) {},
                "Voucher 02-20040100000099 not found"},
        Refusal{
            "InAClosedPeriod",
            [](LedgerFixture& ledger, host::Gateway&) { ledger.SetParameter(7, "CFA003", "02"); },
            "Voucher 02-20040100000001: 20040131 lies in period 200401, which is closed; "
            "the open period is 200402"},
        Refusal{"UnderAnUnpostedReversal",
                [](LedgerFixture&, host::Gateway& db) {
                  ledger::ReverseVoucher(db, kVoucher, "", "li");
                },
                "Voucher 02-20040100000001 is reversed by 02-20040100000002: delete the "
                "reversal first"},
        Refusal{"UnderAPostedReversal",
                [](LedgerFixture&, host::Gateway& db) {
                  const auto reversal = ledger::ReverseVoucher(db, kVoucher, "", "li");
                  ledger::PostVoucher(db, reversal, {"li", "20040201"});
                },
                "Voucher 02-20040100000001 is reversed by 02-20040100000002, which is posted: "
                "unpost and delete the reversal first"},
        Refusal{"ABalanceRowGone",
                [](LedgerFixture& ledger, host::Gateway&) {
                  // Only the last line's row goes; the 5101 rows are still there, and the
                  // unchanged dump shows that nothing was taken out of them either.
                  ledger.Exec("delete from KJSNFA where NFA004 = 'USD'");
                },
                "The ledger holds no balance row of account 3131 in 200401 (currency USD, "
                "employee -, department -, customer C, supplier -, project -) for unposting "
                "(voucher 02-20040100000001) to take the change out of"},
        // Lines that posting would refuse now are not what it took in.
        Refusal{"ALineChangedSince",
                [](LedgerFixture& ledger, host::Gateway&) {
                  // The first debit goes from 0.2 to 1, so the debits come to 1 + 0.0001 = 1.0001
                  // against credits of 0.2001.
                  ledger.Exec("update KJSNDB set NDB010 = 1 where NDB003 = '001'");
                },
                "Voucher 02-20040100000001 does not balance: debits 1.0001, credits 0.2001"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Unposting, ALedgerWithoutThePosterColumnsGetsThePostedFlagOnly) {
  Post("admin");
  ledger.Exec("alter table KJSNDA drop column NDA901");
  // Opened anew once the column is gone, so this gateway has only met the ledger without it.
  db = testsupport::OpenLedgerGateway(ledger.path());
  ledger::UnpostVoucher(*db, kVoucher);
  // No condition is needed, as the ledger holds a single voucher.
  auto cursor = ledger.db().query("select NDA011, NDA902 from KJSNDA");
  ASSERT_TRUE(cursor->next());
  EXPECT_EQ(std::get<std::string>(cursor->value(0)), "F");
  EXPECT_EQ(std::get<std::string>(cursor->value(1)), "20040201") << "left as posting wrote it";
}

}  // namespace
}  // namespace ledgertest
