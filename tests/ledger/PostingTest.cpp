// Posting vouchers into the balances: rows updated exactly or created, the header marked, every
// voucher that cannot be posted refused and named with the others, the ledger left as it was.
#include <gtest/gtest.h>

#include "LedgerVouchers.h"
#include "host/Errors.h"
#include "ledger/Posting.h"
#include "sql/SqliteGateway.h"
#include "support/FaultGateway.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace ledgertest {
namespace {

using testsupport::LedgerFixture;

// The poster and the posting day, which a posting writes to NDA901 and NDA902 of the header.
const ledger::PostingContext kContext{"poster", "20050110"};

// Its debit meets the 5101 row that SetUp writes without a department; 5102 has no row there, so
// posting it updates one row and creates one.
const std::vector<Line> kBalanced = {{.account = "5101", .direction = 1, .local = "10"},
                                     {.account = "5102", .direction = -1, .local = "10"}};

// Gives each test a ledger with three accounts and two balance rows of 5101 in 2004/01, one
// without a department (debit 0.1) and one for D1 (credit 7). The rows differ in the department
// alone, so a posting that matched fewer codes would change the wrong one. The expected balances
// of the tests build on these two amounts.
class Posting : public ::testing::Test {
 protected:
  void SetUp() override {
    ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
    ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
    ledger.AddAccount({.code = "5102", .profitAccount = "3131"});
    ledger.AddBalance({.account = "5101", .period = "01", .debit = 0.1});
    ledger.AddBalance({.account = "5101", .period = "01", .credit = 7, .department = "D1"});
  }
  // The message of the refusal, the ledger checked unchanged by it.
  std::string Refused(const std::function<void()>& post) {
    // The dump is taken before the call and compared inside the catch, so a refusal that had
    // already written something fails here. Only a RefusedError counts as a refusal; a call that
    // returns normally is reported as a failure and gives an empty message.
    const std::string before = ledger.Dump();
    try {
      post();
    } catch (const host::RefusedError& error) {
      EXPECT_EQ(ledger.Dump(), before);
      return error.what();
    }
    ADD_FAILURE() << "posted";
    return "";
  }
  LedgerFixture ledger;
};

TEST_F(Posting, AddsEachLineToItsBalanceRowExactlyAndMarksTheHeader) {
  // The voucher balances only if a negative credit stays a credit: debits 0.2 + 0.0001 = 0.2001,
  // credits 3.5 - 3.2999 = 0.2001. The last line fills every code and has its own foreign amount
  // and quantity, so that a mixed-up column would show in its new row.
  AddVoucher(ledger, "02", "20040100000001", "20040131",
             {{.account = "5101", .direction = 1, .local = "0.2"},
              {.account = "5101", .direction = 1, .local = "0.0001"},
              {.account = "5101", .direction = -1, .local = "3.5", .department = "D1"},
              {.account = "3131",
               .direction = -1,
               .local = "-3.2999",
               .foreign = "-1",
               .currency = "USD",
               .quantity = "2.5",
               .department = "D2",
               .customer = "C",
               .supplier = "S",
               .project = "P",
               .employee = "E"}});
  const auto result = ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, kContext);
  ASSERT_EQ(result.posted.size(), 1u);
  EXPECT_EQ(result.posted[0].periodKey, "200401");
  EXPECT_EQ(result.posted[0].lines, 4);
  EXPECT_EQ(result.posted[0].total.ToString(), "0.2001");
  // Rows are counted, not lines: the two debits of 5101 go to one row (0.1 + 0.2001 = 0.3001), the
  // credit to the row of D1 (7 + 3.5 = 10.5), and 3131 gets a new row.
  EXPECT_EQ(result.rowsUpdated, 2);
  EXPECT_EQ(result.rowsCreated, 1);
  // The amounts are local debit and credit, foreign debit and credit, then the quantities of both
  // sides. The last line is a credit, so its -3.2999, -1 and 2.5 stand second in each pair.
  EXPECT_EQ(BalanceRows(ledger), (std::vector<std::string>{
                                     "3131 2004 01 USD E D2 C S P | 0 -3.2999 0 -1 0 2.5",
                                     "5101 2004 01 RMB      | 0.3001 0 0.3001 0 0 0",
                                     "5101 2004 01 RMB  D1    | 0 10.5 0 10.5 0 0",
                                 }));
  EXPECT_EQ(PostedState(ledger, "02", "20040100000001"), "T poster 20050110");
}

TEST_F(Posting, ACodeThatIsNullInTheLedgerMatchesAnEmptyCode) {
  // This hits the row without a department only. The line's empty codes must still find it: its
  // 0.1 becomes 1.1 and its NULLs remain, where a plain SQL equality, never true for NULL, would
  // lead to a second row.
  ledger.Exec("update KJSNFA set NFA005 = NULL, NFA009 = NULL where NFA006 = ''");
  AddVoucher(ledger, "02", "20040100000001", "20040105",
             {{.account = "5101", .direction = 1, .local = "1"},
              {.account = "5102", .direction = -1, .local = "1"}});
  ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, kContext);
  EXPECT_EQ(BalanceRows(ledger), (std::vector<std::string>{
                                     "5101 2004 01 RMB  D1    | 0 7 0 7 0 0",
                                     "5101 2004 01 RMB NULL    NULL | 1.1 0 1.1 0 0 0",
                                     "5102 2004 01 RMB      | 0 1 0 1 0 0",
                                 }));
}

TEST_F(Posting, ALedgerWithoutThePosterColumnsGetsThePostedFlagOnly) {
  // Only one of the two columns goes. NDA902 still exists and yet stays NULL, so poster and
  // posting day are written together or not at all.
  ledger.Exec("alter table KJSNDA drop column NDA901");
  AddVoucher(ledger, "02", "20040100000001", "20040105", kBalanced);
  ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, kContext);
  auto cursor = ledger.db().query("select NDA011, NDA902 from KJSNDA");
  ASSERT_TRUE(cursor->next());
  EXPECT_EQ(std::get<std::string>(cursor->value(0)), "T");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(cursor->value(1)));
}

TEST_F(Posting, PeriodsOfTheLedgerDecideWhereAVoucherGoes) {
  ledger.SetParameter(7, "CFA005", "F");
  ledger.AddPeriod("2004", "01", "20031226", "20040125");
  ledger.AddPeriod("2004", "02", "20040126", "20040225");
  // The date decides, not the number: 30 January lies in the period that starts on 26 January, so
  // the voucher goes to 200402 although its number begins with 200401.
  AddVoucher(ledger, "02", "20040100000001", "20040130", kBalanced);
  EXPECT_EQ(
      ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, kContext).posted.at(0).periodKey,
      "200402");
}

// A ledger whose periods of one year overlap: of the two that hold a date, the later takes
// the voucher, posted alone or with its period.
TEST_F(Posting, OfTwoPeriodsOfAYearThatHoldTheDateTheLaterTakesTheVoucher) {
  ledger.SetParameter(7, "CFA005", "F");
  ledger.AddPeriod("2004", "01", "20040101", "20040131");
  // The first two periods share 26 to 31 January, and both vouchers below are dated in those days.
  ledger.AddPeriod("2004", "02", "20040126", "20040229");
  ledger.AddPeriod("2004", "03", "20040301", "20040331");
  AddVoucher(ledger, "02", "20040100000001", "20040128", kBalanced);
  AddVoucher(ledger, "02", "20040100000002", "20040129", kBalanced);
  EXPECT_EQ(
      ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, kContext).posted.at(0).periodKey,
      "200402");
  // The voucher is picked because 29 January lies in 200401, but it is posted to 200402. The first
  // voucher is posted by then and is not taken again.
  EXPECT_EQ(ledger::PostPeriod(ledger.db(), "200401", kContext).posted.at(0).periodKey, "200402");
  // Both vouchers add up in 2004/02, 10 + 10 = 20 for each account, and the rows of 2004/01 keep
  // the amounts of SetUp.
  EXPECT_EQ(BalanceRows(ledger), (std::vector<std::string>{
                                     "5101 2004 01 RMB      | 0.1 0 0.1 0 0 0",
                                     "5101 2004 01 RMB  D1    | 0 7 0 7 0 0",
                                     "5101 2004 02 RMB      | 20 0 20 0 0 0",
                                     "5102 2004 02 RMB      | 0 20 0 20 0 0",
                                 }));
}

TEST_F(Posting, APostedVoucherIsNamedAsSuchAndNothingIsWritten) {
  AddVoucher(ledger, "02", "20040100000001", "20040105", kBalanced);
  ASSERT_EQ(ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, kContext).posted.size(), 1u);
  const std::string after = ledger.Dump();
  // The other poster and day would show in the dump if the header were marked a second time. The
  // result reports the voucher as already posted instead of throwing a refusal.
  const auto again = ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, {"other", "x"});
  EXPECT_TRUE(again.alreadyPosted);
  EXPECT_TRUE(again.posted.empty());
  EXPECT_EQ(ledger.Dump(), after);
}

// One way to make a posting impossible: `arrange` prepares the ledger, `voucher` is the key as a
// user types it, and `error` is a part of the message expected. The name becomes part of the
// test's name, where GoogleTest takes letters, digits and underscores but no blanks.
struct Refusal {
  const char* name;
  std::function<void(LedgerFixture&)> arrange;
  const char* voucher;
  const char* error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class RefusedPostings : public Posting, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedPostings, WriteNothing) {
  const Refusal& c = GetParam();
  // Must run before Refused takes its dump; otherwise the changes made here would count as written
  // by the posting.
  c.arrange(ledger);
  const std::string message = Refused(
      [&] { ledger::PostVoucher(ledger.db(), ledger::VoucherKeyOf({c.voucher}), kContext); });
  EXPECT_NE(message.find(c.error), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Vouchers, RefusedPostings,
    ::testing::Values(
        Refusal{"Missing", [](LedgerFixture&) {}, "02-20040100000009",
                "Voucher 02-20040100000009 not found"},
        Refusal{"Unbalanced",
                [](LedgerFixture& l) {
                  // The sides differ by 0.0001, the smallest step of four decimals. AddVoucher
                  // takes the header totals from the lines, so header and lines agree and only the
                  // balance is wrong.
                  AddVoucher(l, "02", "20040100000001", "20040105",
                             {{.account = "5101", .direction = 1, .local = "10"},
                              {.account = "5102", .direction = -1, .local = "9.9999"}});
                },
                "02-20040100000001", "does not balance: debits 10, credits 9.9999"},
        Refusal{"DebitTotalOfTheHeaderDiffers",
                [](LedgerFixture& l) {
                  AddVoucher(l, "02", "20040100000001", "20040105", kBalanced);
                  // The lines still balance at 10, and the header is off by the smallest step. The
                  // update needs no condition because the ledger holds this one voucher.
                  l.Exec("update KJSNDA set NDA007 = 10.0001");
                },
                "02-20040100000001",
                "has the header totals 10.0001 (NDA007) and 10 (NDA008), its lines 10 and 10"},
        Refusal{"CreditTotalOfTheHeaderDiffers",
                [](LedgerFixture& l) {
                  AddVoucher(l, "02", "20040100000001", "20040105", kBalanced);
                  // The amount is right but its sign is not, so a comparison without signs would
                  // let it pass.
                  l.Exec("update KJSNDA set NDA008 = -10");
                },
                "02-20040100000001", "(NDA007) and -10 (NDA008)"},
        Refusal{"HeaderWithoutTotals",
                [](LedgerFixture& l) {
                  AddVoucher(l, "02", "20040100000001", "20040105", kBalanced);
                  // A missing total is refused as such and not read as 0.
                  l.Exec("update KJSNDA set NDA007 = NULL");
                },
                "02-20040100000001", "has the header totals NULL (NDA007)"},
        Refusal{"NoLines",
                [](LedgerFixture& l) { AddVoucher(l, "02", "20040100000001", "20040105", {}); },
                "02-20040100000001", "has no lines"},
        Refusal{"NoDirection",
                [](LedgerFixture& l) {
                  // With an amount of 0 both sides are 0 and the voucher balances, which leaves
                  // the direction as the only reason to refuse it.
                  AddVoucher(l, "02", "20040100000001", "20040105",
                             {{.account = "5101", .direction = 0, .local = "0"}});
                },
                "02-20040100000001", "line 001 has the direction 0"},
        Refusal{"UnknownAccount",
                [](LedgerFixture& l) {
                  // The voucher balances and its other account exists, so the refusal can come
                  // only from 9999.
                  AddVoucher(l, "02", "20040100000001", "20040105",
                             {{.account = "9999", .direction = 1, .local = "1"},
                              {.account = "5101", .direction = -1, .local = "1"}});
                },
                "02-20040100000001", "account 9999 is not in the chart of accounts"},
        Refusal{"NullAmountOnALine",
                [](LedgerFixture& l) {
                  AddVoucher(l, "02", "20040100000001", "20040105", kBalanced);
                  // NDB009 is the foreign amount; the local amounts still balance, so the balance
                  // check alone would not notice it.
                  l.Exec("update KJSNDB set NDB009 = NULL where NDB003 = '002'");
                },
                "02-20040100000001", "line 002 has no value (NULL) in NDB009"},
        Refusal{"NullInTheBalanceRow",
                [](LedgerFixture& l) {
                  AddVoucher(l, "02", "20040100000001", "20040105", kBalanced);
                  // The condition picks the row without a department, the one to which the debit
                  // of kBalanced would be added. The message therefore names the balance column
                  // together with the voucher that needs it.
                  l.Exec("update KJSNFA set NFA017 = NULL where NFA006 = ''");
                },
                "02-20040100000001",
                "has no value (NULL) in NFA017: posting (voucher "
                "02-20040100000001) needs a number there"},
        Refusal{"NoPeriodHoldsTheDate",
                [](LedgerFixture& l) {
                  l.SetParameter(7, "CFA005", "F");
                  // The only period ends on 4 January, one day before the voucher's date.
                  l.AddPeriod("2004", "01", "20040101", "20040104");
                  AddVoucher(l, "02", "20040100000001", "20040105", kBalanced);
                },
                "02-20040100000001",
                "Voucher 02-20040100000001: no accounting period holds 20040105"},
        Refusal{
            "NotADate",
            [](LedgerFixture& l) { AddVoucher(l, "02", "20040100000001", "20040230", kBalanced); },
            "02-20040100000001",
            "Voucher 02-20040100000001: '20040230' is not a calendar date YYYYMMDD"},
        Refusal{
            "DatedInAClosedPeriod",
            [](LedgerFixture& l) { AddVoucher(l, "02", "20031200000001", "20031231", kBalanced); },
            "02-20031200000001",
            "Voucher 02-20031200000001: 20031231 lies in period 200312, which is closed; the "
            "open period is 200401"},
        Refusal{"TheOpenPeriodIsNotSet",
                [](LedgerFixture& l) {
                  // The voucher is sound in itself; without an open period it cannot be decided
                  // whether its date is still open, so it is refused.
                  l.Exec("delete from HOSTPARAM where PKEY = 'CFA003'");
                  AddVoucher(l, "02", "20040100000001", "20040105", kBalanced);
                },
                "02-20040100000001", "The ledger's open period is not usable"}),
    [](const auto& info) { return std::string(info.param.name); });

// The sum overflows NUMERIC(14,4) only in the second balance row written: the database's
// error, raised while writing, takes the first back too.
TEST_F(Posting, AnErrorWhileWritingLeavesTheLedgerAsItWas) {
  AddVoucher(ledger, "02", "20040100000001", "20040105", kBalanced);
  // This is the largest amount of NUMERIC(14,4), ten digits before the point and four after.
  // Adding the voucher's credit of 10 needs an eleventh digit, which only the write to the
  // database brings out.
  ledger.AddBalance({.account = "5102", .period = "01", .credit = 9999999999.9999});
  const std::string before = ledger.Dump();
  EXPECT_THROW(ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, kContext),
               host::NumericOverflowError);
  EXPECT_EQ(ledger.Dump(), before);
}

// With the lines and balance rows read on the posting's connection (no reader, as through
// ODBC), or read ahead on a second connection.
using Reader = testsupport::FaultGateway::Reader;

// Runs a test once without a reader and once with readers on a second connection. Readers() is the
// number that one PostPeriod must then have asked for: none, or two.
class PostingWithReader : public Posting, public ::testing::WithParamInterface<Reader> {
 protected:
  int Readers() const { return GetParam() == Reader::kNone ? 0 : 2; }
};

INSTANTIATE_TEST_SUITE_P(Readers, PostingWithReader,
                         ::testing::Values(Reader::kNone, Reader::kInner), [](const auto& info) {
                           return std::string(info.param == Reader::kNone ? "None" : "Reading");
                         });

// Any statement of a posting may fail, among them the writes that find a row by its identity
// and those of a group held on two rows: each time the ledger is left as it was.
TEST_P(PostingWithReader, AFailureOfAnyStatementLeavesTheLedgerAsItWas) {
  // A second row with the same codes as the one of SetUp. The codes no longer tell the two apart,
  // so the write has to name its row by identity, which byIdentity confirms below.
  ledger.AddBalance({.account = "5101", .period = "01", .debit = 3});
  // The four lines reach four different groups: 5101 held on two rows, 5101 with D1 on one, and
  // 5102 and 3131 on none. A single posting thus both updates and creates rows.
  AddVoucher(ledger, "02", "20040100000001", "20040105",
             {{.account = "5101", .direction = 1, .local = "1"},
              {.account = "5102", .direction = -1, .local = "1"},
              {.account = "5101", .direction = 1, .local = "2", .department = "D1"},
              {.account = "3131", .direction = -1, .local = "2"}});
  const std::string before = ledger.Dump();
  bool byIdentity = false;
  int k = 1;
  int readers = 0;
  // Run k makes the k-th statement fail. A failed run must leave the ledger as it was, so the next
  // one starts from the same state. Once k exceeds the number of statements no fault occurs, the
  // posting goes through, and the loop ends with its balances in the ledger.
  for (;; ++k) {
    {
      // Opened anew in each run, so that the count of statements starts again; the inner block
      // closes it before the dump is read on the fixture's connection.
      testsupport::FaultGateway faults(sqldb::OpenSqliteGateway(ledger.path()), GetParam());
      faults.FailAt(k);
      try {
        ledger::PostPeriod(faults, "200401", kContext);
      } catch (const host::DbError&) {
      }
      readers = faults.readersGiven();
      // Leaves before the comparison with the old dump, since this run did post and the ledger has
      // rightly changed.
      if (!faults.failed()) {
        byIdentity = faults.Find(testsupport::FaultGateway::Kind::Execute, "= :ROWKEY") > 0;
        break;
      }
    }
    EXPECT_EQ(ledger.Dump(), before) << "statement " << k;
  }
  // Guards the loop itself: had the posting ended after a few statements, almost nothing would
  // have been tested. A k above 8 means that at least eight statements were made to fail.
  EXPECT_GT(k, 8);
  EXPECT_TRUE(byIdentity);
  EXPECT_EQ(readers, Readers());
  // Of the two like rows one takes the 1 (3 becomes 4) and the other keeps its 0.1, so the amount
  // is not added twice. The row of D1 gains a debit of 2 beside its credit of 7.
  EXPECT_EQ(BalanceRows(ledger), (std::vector<std::string>{
                                     "3131 2004 01 RMB      | 0 2 0 2 0 0",
                                     "5101 2004 01 RMB      | 0.1 0 0.1 0 0 0",
                                     "5101 2004 01 RMB      | 4 0 4 0 0 0",
                                     "5101 2004 01 RMB  D1    | 2 7 2 7 0 0",
                                     "5102 2004 01 RMB      | 0 1 0 1 0 0",
                                 }));
}

// The balance rows of the period posted are read beside the checks; a voucher that the later of
// two periods takes finds its rows in that period all the same.
TEST_P(PostingWithReader, APeriodWhoseVouchersGoToTwoPeriodsFindsTheRowsOfBoth) {
  ledger.SetParameter(7, "CFA005", "F");
  ledger.AddPeriod("2004", "01", "20040101", "20040131");
  ledger.AddPeriod("2004", "02", "20040126", "20040229");
  // A row in the later period that the posting of 200401 has to find. If only the rows of January
  // were looked at, the voucher of 28 January would create a second one for 5101 in February.
  ledger.AddBalance({.account = "5101", .period = "02", .debit = 5});
  AddVoucher(ledger, "02", "20040100000001", "20040110", kBalanced);
  // 28 January lies in both periods and goes to the later one, while 10 January lies in the first
  // alone.
  AddVoucher(ledger, "02", "20040100000002", "20040128", kBalanced);
  testsupport::FaultGateway gateway(sqldb::OpenSqliteGateway(ledger.path()), GetParam());
  const auto result = ledger::PostPeriod(gateway, "200401", kContext);
  EXPECT_EQ(gateway.readersGiven(), Readers());
  // 5101 has a row in both periods and both are updated (0.1 + 10 and 5 + 10); 5102 has none, so
  // one is created in each period.
  EXPECT_EQ(result.rowsUpdated, 2);
  EXPECT_EQ(result.rowsCreated, 2);
  EXPECT_EQ(BalanceRows(ledger), (std::vector<std::string>{
                                     "5101 2004 01 RMB      | 10.1 0 10.1 0 0 0",
                                     "5101 2004 01 RMB  D1    | 0 7 0 7 0 0",
                                     "5101 2004 02 RMB      | 15 0 15 0 0 0",
                                     "5102 2004 01 RMB      | 0 10 0 10 0 0",
                                     "5102 2004 02 RMB      | 0 10 0 10 0 0",
                                 }));
}

// A reading on the second connection that fails fails the posting, which writes nothing.
TEST_F(Posting, AFailedReadingAheadWritesNothing) {
  AddVoucher(ledger, "02", "20040100000001", "20040105", kBalanced);
  const std::string before = ledger.Dump();
  testsupport::FaultGateway gateway(sqldb::OpenSqliteGateway(ledger.path()), Reader::kFailing);
  // The failure belongs to a reader but has to come out of PostPeriod itself. The count of readers
  // below shows that one was really in use, so the error did not arise from a posting without any.
  EXPECT_THROW(ledger::PostPeriod(gateway, "200401", kContext), host::DbError);
  EXPECT_GT(gateway.readersGiven(), 0);
  EXPECT_EQ(ledger.Dump(), before);
}

// Balance rows that SQLite cannot tell by a rowid of their own, or that have a column taking
// its name, are found by their columns: the posting is the same.
struct RowShape {
  const char* name;
  std::vector<const char*> change;  // applied to the ledger before its balances are written
};

void PrintTo(const RowShape& shape, std::ostream* out) { *out << shape.name; }

class PostingOnRows : public Posting, public ::testing::WithParamInterface<RowShape> {
 protected:
  // The base sets up the accounts and also writes balances, which are removed so that the table
  // can be altered or replaced while empty. The same two balances are written again afterwards,
  // now into rows of the new form.
  void SetUp() override {
    Posting::SetUp();
    ledger.Exec("delete from KJSNFA");
    for (const char* sql : GetParam().change) ledger.Exec(sql);
    ledger.AddBalance({.account = "5101", .period = "01", .debit = 0.1});
    ledger.AddBalance({.account = "5101", .period = "01", .credit = 7, .department = "D1"});
  }
};

// Two rows of 5101 exist, and the voucher may change only the one without a department. The
// amounts expected are the same for each form of the table, whichever way a row is found.
TEST_P(PostingOnRows, ChangesTheRowsOfTheVoucherOnly) {
  AddVoucher(ledger, "02", "20040100000001", "20040105", kBalanced);
  const auto result = ledger::PostVoucher(ledger.db(), {"02", "20040100000001"}, kContext);
  EXPECT_EQ(result.rowsUpdated, 1);
  EXPECT_EQ(result.rowsCreated, 1);
  EXPECT_EQ(BalanceRows(ledger), (std::vector<std::string>{
                                     "5101 2004 01 RMB      | 10.1 0 10.1 0 0 0",
                                     "5101 2004 01 RMB  D1    | 0 7 0 7 0 0",
                                     "5102 2004 01 RMB      | 0 10 0 10 0 0",
                                 }));
}

// In SQLite a column called ROWID or OID hides the built-in row number of that name. With the
// default of 1 both rows hold the same value there, so a write by it would add the debit to the
// row of D1 too. The last form declares all nine codes as its clustered primary key.
INSTANTIATE_TEST_SUITE_P(
    Ledgers, PostingOnRows,
    ::testing::Values(
        RowShape{"AsVolhostMakesThem", {}},
        // Every row holds the same value there: a write by that column would change them all.
        RowShape{"AColumnNamedRowid",
                 {"alter table KJSNFA add column ROWID int DEFAULT 1",
                  "alter table KJSNFA add column OID int DEFAULT 1"}},
        RowShape{"StoredInTheOrderOfTheirKey",
                 {"drop table KJSNFA",
                  "create table KJSNFA (NFA001 varchar(10) NOT NULL, NFA002 varchar(4) NOT NULL, "
                  "NFA003 varchar(2) NOT NULL, NFA004 varchar(4), NFA005 varchar(8), NFA006 "
                  "varchar(6), NFA007 varchar(10), NFA008 varchar(10), NFA009 varchar(20), NFA011 "
                  "NUMERIC(14,4), NFA012 NUMERIC(14,4), NFA015 NUMERIC(14,4), NFA016 "
                  "NUMERIC(14,4), NFA017 Float, NFA018 Float, primary key clustered (NFA001, "
                  "NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, NFA009))"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Six vouchers: one already posted, two with a fault, two that could be posted and one of
// February. A single faulty voucher stops the whole period, and the message lists each of them,
// not just the first.
TEST_F(Posting, APeriodIsCheckedWholeAndEveryRefusedVoucherIsNamed) {
  AddVoucher(ledger, "02", "20040100000001", "20040105", kBalanced);
  AddVoucher(ledger, "02", "20040100000002", "20040110", kBalanced, true);
  // A debit alone. The header totals 1 and 0 agree with the lines, so this voucher is refused for
  // its balance and not for its header.
  AddVoucher(ledger, "02", "20040100000003", "20040120",
             {{.account = "5101", .direction = 1, .local = "1"}});
  AddVoucher(ledger, "02", "20040100000004", "20040102", kBalanced);
  ledger.Exec("update KJSNDA set NDA008 = 9 where NDA002 = '20040100000004'");
  AddVoucher(ledger, "02", "20040100000005", "20040131", kBalanced);
  AddVoucher(ledger, "02", "20040200000001", "20040201", kBalanced);
  // Four are counted, since the posted voucher and the one of February are left out. The refusals
  // follow the dates: number 4 of 2 January comes before number 3 of 20 January.
  const std::string message = Refused([&] { ledger::PostPeriod(ledger.db(), "200401", kContext); });
  EXPECT_EQ(message,
            "Nothing is posted (4 vouchers dated in 200401):\n"
            "  Voucher 02-20040100000004 has the header totals 10 (NDA007) and 9 (NDA008), its "
            "lines 10 and 10: they must agree\n"
            "  Voucher 02-20040100000003 does not balance: debits 1, credits 0");

  // The faulty vouchers go with their lines as well as their headers, and the two good ones
  // remain, still unposted after the refusal.
  ledger.Exec("delete from KJSNDB where NDB002 in ('20040100000003', '20040100000004')");
  ledger.Exec("delete from KJSNDA where NDA002 in ('20040100000003', '20040100000004')");
  // The highest number with the earliest date: it has to come first in the result, which shows
  // that the order goes by date before number.
  AddVoucher(ledger, "02", "20040100000006", "20040102", kBalanced);
  const auto result = ledger::PostPeriod(ledger.db(), "200401", kContext);
  ASSERT_EQ(result.posted.size(), 3u);
  EXPECT_EQ(result.posted[0].key.number, "20040100000006") << "in date order";
  EXPECT_EQ(result.posted[1].key.number, "20040100000001");
  EXPECT_EQ(result.posted[2].key.number, "20040100000005");
  // Three vouchers of 10 each reach the same two rows. 5101 goes from 0.1 to 30.1 in one update,
  // and 5102 is created once with 30.
  EXPECT_EQ(result.rowsUpdated, 1);
  EXPECT_EQ(result.rowsCreated, 1) << "one row for what three vouchers add to it";
  EXPECT_EQ(BalanceRows(ledger), (std::vector<std::string>{
                                     "5101 2004 01 RMB      | 30.1 0 30.1 0 0 0",
                                     "5101 2004 01 RMB  D1    | 0 7 0 7 0 0",
                                     "5102 2004 01 RMB      | 0 30 0 30 0 0",
                                 }));
  // The flag is followed by two empty texts, one for the poster and one for the day, each after
  // its blank.
  EXPECT_EQ(PostedState(ledger, "02", "20040200000001"), "F  ") << "another period";

  const auto again = ledger::PostPeriod(ledger.db(), "200401", kContext);
  EXPECT_TRUE(again.posted.empty());
  // The three vouchers just posted and number 2, which was entered as posted. A period with
  // nothing left to post gives an empty result and no error.
  EXPECT_EQ(again.postedBefore, 4);
  // Six characters like a proper key, but not all digits, so the length alone cannot be what is
  // checked.
  EXPECT_THROW(ledger::PostPeriod(ledger.db(), "2004-1", kContext), host::HostError);
}

}  // namespace
}  // namespace ledgertest
