// Numbers of the vouchers that the host writes: the series of the voucher type's mode, the
// next number above the highest, hand-typed numbers passed over, a full series refused.
#include <gtest/gtest.h>

#include "LedgerVouchers.h"
#include "host/Errors.h"
#include "ledger/Numbering.h"

namespace ledgertest {
namespace {

TEST(NumberStem, FollowsTheNumberingMode) {
  const struct {
    int mode;
    const char* stem;
  } cases[] = {{2, "200401"}, {3, "2004"},     {4, "ZZ20040131"}, {5, "ZZ200401"},
               {6, "ZZ2004"}, {1, "20040131"}, {7, "20040131"},   {0, "20040131"}};
  for (const auto& c : cases)
    EXPECT_EQ(ledger::NumberStem(c.mode, "ZZ", "20040131"), c.stem) << c.mode;
}

TEST(NextFreeVoucherNumber, TakesTheNumberAboveTheHighestOfTheSeries) {
  testsupport::LedgerFixture ledger;
  ledger.AddVoucherType("05", "ZZ", "5", "ZZ");
  ledger.AddVoucherType("09", "bad", "x");
  EXPECT_EQ(ledger::NextFreeVoucherNumber(ledger.db(), "02", "20040131"), "20040100000001");
  ledger.AddVoucherHeader("02", "20040100000017", "20040131");
  ledger.AddVoucherHeader("02", "2004010000001X", "20040131");
  ledger.AddVoucherHeader("05", "20040100000099", "20040131");  // another type
  EXPECT_EQ(ledger::NextFreeVoucherNumber(ledger.db(), "02", "20040131"), "20040100000018");
  EXPECT_EQ(ledger::NextFreeVoucherNumber(ledger.db(), "05", "20040131"), "ZZ200401000001");
  ledger.AddVoucherHeader("05", "ZZ200401999999", "20040131");
  EXPECT_THROW(ledger::NextFreeVoucherNumber(ledger.db(), "05", "20040131"), host::HostError)
      << "the series is full";
  EXPECT_THROW(ledger::NextFreeVoucherNumber(ledger.db(), "09", "20040131"), host::HostError);
  EXPECT_THROW(ledger::NextFreeVoucherNumber(ledger.db(), "77", "20040131"), host::HostError);
}

}  // namespace
}  // namespace ledgertest
