// Undoing vouchers: an unposted one deleted whole, a posted one reversed by a new voucher
// whose posting takes the original out of the balances again.
#include <gtest/gtest.h>

#include "LedgerVouchers.h"
#include "host/Errors.h"
#include "ledger/Corrections.h"
#include "ledger/Posting.h"
#include "ledger/Rows.h"
#include "support/UnorderedGateway.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace ledgertest {
namespace {

using testsupport::LedgerFixture;

// Each test starts from a fresh in-memory picture of January 2004: one balance row on 5101 and two
// unposted vouchers, 20040100000001 with two lines and a confirmation, 20040100000002 with a
// single line. Tests that need a posted original either call PostVoucher, which also moves the
// balances, or set NDA011 to 'T' by hand, which changes the flag alone. Deletions and reversals
// are then checked by their return values, the rows left behind and the wording of refusals.
class Corrections : public ::testing::Test {
 protected:
  void SetUp() override {
    ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
    ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
    // The amounts equal those voucher 20040100000001 debits, but that line is in USD, so posting
    // it fills a row of its own and leaves this one as it is.
    ledger.AddBalance({.account = "5101", .period = "01", .credit = 900, .quantityCredit = 3});
    // The first line carries a foreign amount, a currency and a quantity so that a reversal can be
    // checked on each of them; the second has an empty summary to show what a reversal writes when
    // there is no text to repeat.
    AddVoucher(ledger, "02", "20040100000001", "20040131",
               {{.account = "5101",
                 .direction = 1,
                 .local = "900",
                 .foreign = "100",
                 .currency = "USD",
                 .quantity = "3",
                 .summary = "期间损益结转"},
                {.account = "3131", .direction = -1, .local = "900", .summary = ""}});
    // Header totals that agree with the lines; the reversal is expected to carry both negated, as
    // -900.
    ledger.Exec("update KJSNDA set NDA007 = 900, NDA008 = 900 where NDA002 = '20040100000001'");
    // A confirmation that belongs to the voucher and has to disappear with it.
    ledger.Exec(
        "insert into HOSTCONFIRM (CNF001, CNF002, CNF003) values ('02', '20040100000001', "
        "'20040131')");
    // The neighbour that must survive the deletion of the first voucher. It also takes number 2 of
    // the January series, so the next reversal there gets 3.
    AddVoucher(ledger, "02", "20040100000002", "20040131",
               {{.account = "5101", .direction = 1, .local = "1"}});
  }
  // Runs an action that should be refused and returns the error text. The dump comparison proves
  // that a refusal leaves the ledger as it was. An action that goes through returns "done", which
  // contains none of the expected messages, so the caller's check fails; exceptions other than
  // HostError pass through to gtest.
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
  LedgerFixture ledger;
};

TEST_F(Corrections, DeletingTakesAnUnpostedVoucherAwayWhole) {
  // The result counts the voucher's lines: 2 here, 1 for the single-line voucher below.
  EXPECT_EQ(ledger::DeleteVoucher(ledger.db(), {"02", "20040100000001"}), 2);
  EXPECT_EQ(ledger.VoucherNumbers("02"), (std::vector<std::string>{"20040100000002"}));
  {
    // Counts cannot be negative, so a sum of 0 means that the lines and the confirmation are both
    // gone.
    auto left = ledger.db().query(
        "select (select count(*) from KJSNDB where NDB002 = '20040100000001') + (select count(*) "
        "from HOSTCONFIRM) AS N");
    ASSERT_TRUE(left->next());
    EXPECT_EQ(std::get<std::int64_t>(left->value(0)), 0);
  }
  EXPECT_EQ(ledger.Lines("02", "20040100000002").size(), 1u) << "the other voucher stays";

  ledger.Exec("drop table HOSTCONFIRM");  // a ledger of another tool keeps no confirmations
  EXPECT_EQ(ledger::DeleteVoucher(ledger.db(), {"02", "20040100000002"}), 1);
  EXPECT_TRUE(ledger.VoucherNumbers("02").empty());
}

TEST_F(Corrections, APostedVoucherIsReversedNotDeleted) {
  ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, {"admin", "20040201"});
  EXPECT_NE(Refused([&] {
              ledger::DeleteVoucher(ledger.db(), {"02", "20040100000001"});
            })
                .find("is posted: it is not deleted but unposted first (volhost unpost "
                      "02-20040100000001), or reversed (volhost reverse 02-20040100000001)"),
            std::string::npos);
  // Voucher 20040100000002 was never posted, so there is nothing in the balances to take back.
  EXPECT_NE(Refused([&] {
              ledger::ReverseVoucher(ledger.db(), {"02", "20040100000002"}, "", "x");
            }).find("is not posted: delete it instead"),
            std::string::npos);
  EXPECT_NE(Refused([&] {
              ledger::DeleteVoucher(ledger.db(), {"02", "20049999999999"});
            }).find("not found"),
            std::string::npos);
}

TEST_F(Corrections, AReversalPostedTakesTheOriginalOutOfTheBalances) {
  // Taken before the first posting, while the ledger has a single balance row; before[0] below is
  // that row.
  const auto before = BalanceRows(ledger);
  ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, {"admin", "20040201"});
  // An empty date means the original's own, 20040131, which keeps the reversal in the January
  // series.
  const auto reversing = ledger::ReverseVoucher(ledger.db(), {"02", "20040100000001"}, "", "li");
  EXPECT_EQ(reversing.number, "20040100000003") << "the next number of the original's series";
  // A reversal is written unposted; the balances change only when it is posted further down.
  EXPECT_EQ(PostedState(ledger, "02", reversing.number), "F  ");
  const auto header = ledger.Header("02", reversing.number);
  EXPECT_EQ(header.user, "li");
  EXPECT_EQ(header.total1, -900) << "the debit total negated";
  EXPECT_EQ(header.total2, -900) << "the credit total negated";
  const auto lines = ledger.Lines("02", reversing.number);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].summary, "冲销 02-20040100000001 期间损益结转");
  EXPECT_EQ(lines[1].summary, "冲销 02-20040100000001");
  // The side stays the same and the amount changes sign: 900 and -900 on one side add up to 0,
  // whereas a line on the opposite side would leave 900 standing on both.
  EXPECT_EQ(lines[0].direction, 1);
  EXPECT_EQ(lines[0].local, -900);
  EXPECT_EQ(lines[0].foreign, -100);
  EXPECT_EQ(lines[0].quantity, -3);
  EXPECT_EQ(lines[0].currency, "USD");

  ledger::PostVoucher(ledger.db(), reversing, {"admin", "20040201"});
  auto after = BalanceRows(ledger);
  // The posting made rows for the profit account and the dollar line, which the reversal
  // empties again.
  EXPECT_EQ(after, (std::vector<std::string>{"3131 2004 01 RMB      | 0 0 0 0 0 0", before[0],
                                             "5101 2004 01 USD      | 0 0 0 0 0 0"}));
}

TEST_F(Corrections, AReversalOnAnotherDateIsNumberedInThatDatesSeries) {
  // Marks the original as posted without touching balances, which is enough for ReverseVoucher to
  // accept it.
  ledger.Exec("update KJSNDA set NDA011 = 'T' where NDA002 = '20040100000001'");
  ledger.AddVoucherHeader("02", "200402000000X1", "20040201");  // typed by hand: not a number
  // The number is the year and month of the new date followed by an eight-digit count, so an
  // otherwise empty February series starts at 200402 and 00000001.
  EXPECT_EQ(ledger::ReverseVoucher(ledger.db(), {"02", "20040100000001"}, "20040215", "li").number,
            "20040200000001");
  EXPECT_EQ(ledger.Header("02", "20040200000001").date, "20040215");
  // One date with separators, one with month 13, and 30 February, which even the leap year 2004
  // lacks.
  for (const char* date : {"2004-2-15", "20041301", "20040230"})
    EXPECT_NE(Refused([&] {
                ledger::ReverseVoucher(ledger.db(), {"02", "20040100000001"}, date, "li");
              }).find("not a calendar date"),
              std::string::npos)
        << date;
}

// Once a period is closed, no correction writes into it: a reversal is dated in an open one.
TEST_F(Corrections, AClosedPeriodIsNotWrittenInto) {
  ledger.Exec("update KJSNDA set NDA011 = 'T' where NDA002 = '20040100000001'");
  AddVoucher(ledger, "02", "20041200000001", "20041299", {});  // typed wrong: in no period
  // Moves the open period to 200402, which closes January and with it both fixture vouchers.
  ledger.SetParameter(7, "CFA003", "02");
  const std::string closed =
      "20040131 lies in period 200401, which is closed; the open period "
      "is 200402";
  // The messages are compared whole. Only the reversal without a date of its own mentions --date,
  // since there the closed date came from the original and not from the caller.
  const struct {
    std::function<void()> action;
    std::string message;
  } refusals[] = {
      {[&] {
         ledger::DeleteVoucher(ledger.db(), {"02", "20040100000002"});
       },
       "Voucher 02-20040100000002: " + closed},
      {[&] {
         ledger::ReverseVoucher(ledger.db(), {"02", "20040100000001"}, "", "li");
       },
       "The reversal of 02-20040100000001, dated as the original (--date gives another date): " +
           closed},
      {[&] {
         ledger::ReverseVoucher(ledger.db(), {"02", "20040100000001"}, "20040131", "li");
       },
       "The reversal of 02-20040100000001: " + closed},
  };
  for (const auto& refusal : refusals) EXPECT_EQ(Refused(refusal.action), refusal.message);

  // The original may lie in the closed period, because reversing it writes only under the new
  // date.
  EXPECT_EQ(ledger::ReverseVoucher(ledger.db(), {"02", "20040100000001"}, "20040215", "li").number,
            "20040200000001");
  // The voucher has no lines, hence 0; its day 99 fits no period, so the check for a closed one
  // does not stop the deletion.
  EXPECT_EQ(ledger::DeleteVoucher(ledger.db(), {"02", "20041200000001"}), 0)
      << "a voucher that no period holds can be deleted";
}

// Once reversed, a voucher is not reversed again while the reversal is in the ledger, posted or
// not; the ledger's link columns name the original, and a ledger without them is read by the
// summaries of the reversal's lines.
TEST(Reversal, AVoucherIsReversedOnce) {
  const ledger::VoucherKey original{"02", "20040100000001"};
  // Covers both ways of finding a reversal, by link columns and by summaries, each with the
  // reversal unposted and posted.
  const struct {
    bool linkColumns;
    bool postReversal;
  } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.linkColumns ? "link columns" : "no link columns") +
                 (c.postReversal ? ", reversal posted" : ", reversal unposted"));
    // A new ledger for each case, as some cases drop columns and all of them add vouchers.
    LedgerFixture ledger;
    ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
    ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
    // The first's number is the start of the original's: its reversal is not the original's.
    for (const char* number : {"2004010000000", "20040100000001"})
      AddVoucher(ledger, "02", number, "20040131",
                 {{.account = "5101", .direction = 1, .local = "5"},
                  {.account = "3131", .direction = -1, .local = "5"}},
                 true);
    ledger.Exec("update KJSNDA set NDA007 = 5, NDA008 = 5");
    if (!c.linkColumns) {
      ledger.Exec("alter table KJSNDA drop column NDA903");
      ledger.Exec("alter table KJSNDA drop column NDA904");
    }
    const auto other = ledger::ReverseVoucher(ledger.db(), {"02", "2004010000000"}, "", "li");
    // The shorter number's reversal exists by now and must not be taken for one of the original.
    EXPECT_FALSE(ledger::FindReversal(ledger.db(), original));

    const auto first = ledger::ReverseVoucher(ledger.db(), original, "", "li");
    if (c.linkColumns) {
      ledger::Rows link(ledger.db().query(
          "select NDA903, NDA904 from KJSNDA where NDA002 = :NDA002", {first.number}));
      ASSERT_TRUE(link.Next());
      EXPECT_EQ(link.Text("NDA903") + "-" + link.Text("NDA904"), original.ToString());
    }
    if (c.postReversal) ledger::PostVoucher(ledger.db(), first, {"admin", "20040201"});
    const auto found = ledger::FindReversal(ledger.db(), original);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->key, first);
    EXPECT_EQ(found->posted, c.postReversal);

    // The same check as Refused, spelled out because this test does not use the Corrections
    // fixture.
    const std::string before = ledger.Dump();
    try {
      // Another date makes no difference: the existing reversal alone decides the refusal.
      ledger::ReverseVoucher(ledger.db(), original, "20040215", "li");
      ADD_FAILURE() << "reversed twice";
    } catch (const host::HostError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Voucher 02-20040100000001 is reversed already by " + first.ToString() +
                    (c.postReversal
                         ? ", which is posted"
                         : ", which is not posted yet (post it, or delete it to reverse again)"));
    }
    EXPECT_EQ(ledger.Dump(), before);

    if (c.postReversal) {
      // The reversal is a posted voucher like any other and is reversed once itself.
      const auto back = ledger::ReverseVoucher(ledger.db(), first, "", "li");
      // Reversing the reversal leaves the first link intact, so the original still counts as
      // reversed by the same voucher.
      EXPECT_EQ(ledger::FindReversal(ledger.db(), first)->key, back);
      EXPECT_EQ(ledger::FindReversal(ledger.db(), original)->key, first);
    } else {
      // Deleting the unposted reversal frees the original, which can then be reversed anew.
      ledger::DeleteVoucher(ledger.db(), first);
      EXPECT_FALSE(ledger::FindReversal(ledger.db(), original));
      EXPECT_NO_THROW(ledger::ReverseVoucher(ledger.db(), original, "", "li"));
    }
    // The summaries of the original's reversal begin with this shorter key too, so a match on the
    // prefix alone could return the wrong voucher.
    EXPECT_EQ(ledger::FindReversal(ledger.db(), {"02", "2004010000000"})->key, other);
  }
}

// A server may return the numbers of a series in any order: the reversal takes the number
// above the highest, not the one after the last row read.
TEST_F(Corrections, AReversalIsNumberedAboveTheHighestInWhateverOrderTheNumbersCome) {
  ledger.Exec("update KJSNDA set NDA011 = 'T' where NDA002 = '20040100000001'");
  // The highest number is neither the last inserted nor next to the others: 17 gives 18, and the
  // gaps below it are not filled.
  for (const char* number : {"20040100000017", "20040100000003", "20040100000009"})
    ledger.AddVoucherHeader("02", number, "20040131");
  testsupport::UnorderedGateway unordered(ledger.db());
  EXPECT_EQ(ledger::ReverseVoucher(unordered, {"02", "20040100000001"}, "", "li").number,
            "20040100000018");
  // Without this check the test would also pass if the gateway had never changed the order, and
  // would prove nothing.
  EXPECT_GT(unordered.reordered(), 0) << "the numbers came in another order than SQLite's";
}

// The optional limit counts bytes, not characters. The prefix takes 6 for the two characters, 1
// for a space, 17 for the key and 1 for another space, 25 in all. A limit of 30 leaves 5 bytes,
// room for one whole character, and the 2 spare bytes stay unused; 31 leaves 6, exactly two
// characters.
TEST(ReversingSummary, FitsTheColumnAndNeverCutsACharacter) {
  const ledger::VoucherKey key{"01", "20041200000003"};
  EXPECT_EQ(ledger::ReversingSummary(key, "期间损益结转"), "冲销 01-20041200000003 期间损益结转");
  // 25 bytes up to the original summary, whose characters take three bytes each.
  EXPECT_EQ(ledger::ReversingSummary(key, "期间损益结转", 30), "冲销 01-20041200000003 期");
  EXPECT_EQ(ledger::ReversingSummary(key, "期间损益结转", 31), "冲销 01-20041200000003 期间");
}

}  // namespace
}  // namespace ledgertest
