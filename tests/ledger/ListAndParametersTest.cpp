// The voucher list with its filters and exact totals, and the system parameters set in one
// transaction.
#include <gtest/gtest.h>

#include "LedgerVouchers.h"
#include "host/Errors.h"
#include "ledger/Parameters.h"
#include "ledger/VoucherList.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace ledgertest {
namespace {

using testsupport::LedgerFixture;

// "type-number date debit credit posted maker lines" of each voucher listed.
std::vector<std::string> Listed(LedgerFixture& ledger, const ledger::VoucherFilter& filter) {
  // The order of ListVouchers is kept, so the expected lists below check it too.
  std::vector<std::string> out;
  for (const auto& v : ledger::ListVouchers(ledger.db(), filter))
    out.push_back(v.key.ToString() + " " + v.date + " " + v.debit.ToString() + " " +
                  v.credit.ToString() + " " + (v.posted ? "T" : "F") + " " + v.maker + " " +
                  std::to_string(v.lines));
  return out;
}

// Three vouchers differ in type, date and posted state, so that each filter leaves out at least
// one of them.
TEST(VoucherList, FiltersByTypePeriodAndPostedStateWithExactTotals) {
  LedgerFixture ledger;
  ledger.AddVoucherType("01", "记账凭证", "2");
  // In binary floating point 0.1 + 0.2 is not 0.3; the total expected below is the text 0.3, so a
  // sum in doubles printed in full would show.
  AddVoucher(ledger, "02", "20040100000001", "20040131",
             {{.account = "5101", .direction = 1, .local = "0.1"},
              {.account = "5101", .direction = 1, .local = "0.2"},
              {.account = "3131", .direction = -1, .local = "0.3"}});
  // A header without lines is still listed, with totals of 0 and a line count of 0.
  AddVoucher(ledger, "02", "20040200000001", "20040201", {}, true);
  AddVoucher(ledger, "01", "20040100000001", "20040115",
             {{.account = "5101", .direction = -1, .local = "-5"}});
  // Type 01 comes first though it was entered last: the list goes by type and number.
  EXPECT_EQ(Listed(ledger, {}), (std::vector<std::string>{
                                    "01-20040100000001 20040115 0 -5 F U01 1",
                                    "02-20040100000001 20040131 0.3 0.3 F U01 3",
                                    "02-20040200000001 20040201 0 0 T U01 0",
                                }));
  // With calendar months 200401 is 1 to 31 January. Both January vouchers lie in it, so the type
  // filter is what leaves out the one of type 01.
  const auto january = ledger::PeriodOfKey(ledger.db(), true, "200401");
  EXPECT_EQ(Listed(ledger, {.period = january, .type = "02"}),
            (std::vector<std::string>{"02-20040100000001 20040131 0.3 0.3 F U01 3"}));
  EXPECT_EQ(Listed(ledger, {.unpostedOnly = true}).size(), 2u);

  // This February starts on 26 January: it takes the voucher of 31 January as well as that of 1
  // February, but not the one of 15 January.
  ledger.AddPeriod("2004", "02", "20040126", "20040225");
  EXPECT_EQ(Listed(ledger, {.period = ledger::PeriodOfKey(ledger.db(), false, "200402")}),
            (std::vector<std::string>{"02-20040100000001 20040131 0.3 0.3 F U01 3",
                                      "02-20040200000001 20040201 0 0 T U01 0"}))
      << "a period of KJSNAB runs by its dates";
  // KJSNAB has no row for March, so the key names no period.
  EXPECT_FALSE(ledger::PeriodOfKey(ledger.db(), false, "200403"));
}

TEST(Parameters, AreSetTogetherOrNotAtAll) {
  LedgerFixture ledger;
  ledger::WriteParameters(ledger.db(), {{7, "CFA005", "F"}, {9, "NEW", "x"}});
  EXPECT_EQ(ledger::ReadParameter(ledger.db(), 7, "CFA005"), "F");
  EXPECT_EQ(ledger::ReadParameter(ledger.db(), 9, "NEW"), "x");
  EXPECT_EQ(ledger::ReadParameter(ledger.db(), 9, "NONE"), std::nullopt);

  // The first value of the pair is short enough, the second has 256 characters and is refused. The
  // equal dump shows that the first was not kept either.
  const std::string before = ledger.Dump();
  EXPECT_THROW(ledger::WriteParameters(ledger.db(),
                                       {{7, "CFA003", "12"}, {7, "CAA004", std::string(256, 'x')}}),
               host::TruncationError);
  EXPECT_EQ(ledger.Dump(), before);
  const auto all = ledger::ReadParameters(ledger.db());
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front(), (ledger::Parameter{1, "ID", "U01"})) << "by node, then key";
}

}  // namespace
}  // namespace ledgertest
