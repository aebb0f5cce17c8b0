// The header of a generated voucher, every one of its twenty columns as the ledger holds it.
#include <gtest/gtest.h>

#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace volda28 {
namespace {

// Renders a value by the alternative the variant holds, so NULL, an empty text ('') and a zero (0)
// stay distinct in the comparison. Doubles go through std::to_string, which prints six decimals:
// 1500.75 becomes 1500.750000.
std::string Shown(const host::DbValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return "NULL";
  if (const auto* text = std::get_if<std::string>(&value)) return "'" + *text + "'";
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  return std::to_string(std::get<double>(value));
}

TEST(VoucherHeader, HoldsEveryColumnAsWritten) {
  testsupport::LedgerFixture ledger;
  ledger.AddAccount({.code = "3131", .accountClass = "3", .carryForward = "F"});
  ledger.AddAccount({.code = "5101", .profitAccount = "3131"});
  ledger.AddAccount({.code = "5401", .profitAccount = "3131", .normalDirection = 1});
  // Both accounts name 3131 as their profit account. The credit of 1200.5 and the debit of 300.25
  // add up to 1500.75, the amount expected in both NDA007 and NDA008.
  ledger.AddBalance({.account = "5101", .credit = 1200.5});
  ledger.AddBalance({.account = "5401", .debit = 300.25});
  {
    // The session ends with this block, so the query below reads what the run left in the ledger
    // after it was gone.
    testsupport::LedgerSession run(ledger);
    testsupport::RunUnattended(run, "20040131");
    ASSERT_FALSE(run.session().errorReached()) << run.session().errors().front();
  }
  auto cursor = ledger.db().query(
      "select NDA001, NDA002, NDA003, NDA004, NDA005, NDA006, NDA007, NDA008, NDA009, NDA010, "
      "NDA011, NDA012, NDA013, NDA014, NDA015, NDA016, NDA017, NDA018, NDA019, NDA020 from KJSNDA");
  ASSERT_TRUE(cursor->next());
  std::vector<std::string> columns;
  // Columns are read by position: index 0 is NDA001 and index 19 is NDA020. The select list and
  // the expected values must keep the same order.
  for (std::size_t k = 0; k < 20; ++k) columns.push_back(Shown(cursor->value(k)));
  const std::vector<std::string> expected = {"'02'",        "'20040100000001'",
                                             "'20040131'",  "0",
                                             "''",          "''",
                                             "1500.750000", "1500.750000",
                                             "'U01'",       "''",
                                             "'F'",         "''",
                                             "'F'",         "''",
                                             "'R'",         "''",
                                             "''",          "'F'",
                                             "'F'",         "'2'"};
  EXPECT_EQ(columns, expected);
  // The query has no where clause, so a second row would mean that the run wrote more than one
  // header.
  EXPECT_FALSE(cursor->next()) << "one voucher";
}

}  // namespace
}  // namespace volda28
