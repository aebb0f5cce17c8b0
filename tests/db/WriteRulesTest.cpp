/*
 * Checks how a value is made to fit the declared type of a column before it is stored. The
 * parameterised test gives a value and a type to ConformToColumn and expects the stored value or
 * one of three kinds of error; its groups cover text, decimals, exact money and plain numbers.
 * Results are compared through the text made by Show, which includes the C++ type, so an int in
 * place of a double is a failure. The last tests send statements through the gateway of the ledger
 * fixture, expect the same errors there and read back what the tables hold.
 */
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "data/Statements.h"
#include "host/Errors.h"
#include "sql/ColumnType.h"
#include "sql/WriteRules.h"

namespace dbtest {
namespace {

using host::ParamValue;
using sqldb::ConformToColumn;
using sqldb::ParseColumnType;

// Truncation and Overflow are recognised by their exception classes, Conversion by the SQLSTATE of
// a DbError.
enum class Outcome { Stored, Truncation, Overflow, Conversion };

struct WriteCase {
  const char* type;
  ParamValue value;
  Outcome outcome;
  // Matters for Stored alone; the error cases leave it at its default.
  ParamValue stored = 0;  // what the column receives
};

// Makes both the test label and the text that is compared. The quotes keep trailing blanks
// visible, as in 'ab '.
std::string Show(const ParamValue& v) {
  if (auto s = std::get_if<std::string>(&v)) return "'" + *s + "'";
  if (auto i = std::get_if<int>(&v)) return std::to_string(*i) + " (int)";
  if (auto exact = std::get_if<host::Decimal>(&v)) return exact->ToString() + " (exact)";
  char buffer[64];
  // Seventeen significant digits tell any two different doubles apart, so a result that is off in
  // its last bit does not pass. std::get throws if the value holds none of the types handled here.
  std::snprintf(buffer, sizeof buffer, "%.17g (double)", std::get<double>(v));
  return buffer;
}

class Writes : public ::testing::TestWithParam<WriteCase> {};

TEST_P(Writes, AsSqlServerDoes) {
  const WriteCase& c = GetParam();
  const std::string label = std::string(c.type) + " <- " + Show(c.value);
  // Kept as a lambda so that the call happens inside the assertion or try block that expects its
  // exception.
  auto run = [&] { return ConformToColumn(c.value, ParseColumnType(c.type), "T.C"); };
  // A value said to fit as it is goes to the column unchanged, unconverted.
  if (sqldb::FitsAsItIs(c.value, ParseColumnType(c.type))) {
    // The check goes one way: a value reported as fitting must be a Stored case with an unchanged
    // result, while a negative answer proves nothing. Decimal 9999.9999 for NUMERIC(8,4) must not
    // be reported as fitting, because a double is expected in its place.
    EXPECT_EQ(c.outcome, Outcome::Stored) << label;
    EXPECT_EQ(Show(c.value), Show(c.stored)) << label;
  }
  switch (c.outcome) {
    case Outcome::Stored:
      EXPECT_EQ(Show(run()), Show(c.stored)) << label;
      break;
    case Outcome::Truncation:
      EXPECT_THROW(run(), host::TruncationError) << label;
      break;
    case Outcome::Overflow:
      EXPECT_THROW(run(), host::NumericOverflowError) << label;
      break;
    case Outcome::Conversion:
      // Handlers are tried in order, so a truncation or overflow error fails the test before the
      // DbError handler looks at the state.
      try {
        run();
        ADD_FAILURE() << label;
      } catch (const host::TruncationError&) {
        ADD_FAILURE() << label;
      } catch (const host::NumericOverflowError&) {
        ADD_FAILURE() << label;
      } catch (const host::DbError& e) {
        // SQLSTATE 22018 means an invalid character value for a cast.
        EXPECT_EQ(e.state(), "22018") << label;
      }
      break;
  }
}

using S = std::string;
// Lengths count UTF-8 bytes, not characters: "中a" is 3 + 1 = 4 bytes and fits varchar(4). Too long
// a text is refused unless the excess is blanks, which are cut: "ab" with four blanks becomes "ab"
// with one. Numbers are measured as text, so -1 needs two places and does not fit varchar(1).
INSTANTIATE_TEST_SUITE_P(
    Text, Writes,
    ::testing::Values(WriteCase{"varCHAR(3)", S("abc"), Outcome::Stored, S("abc")},
                      WriteCase{"varCHAR(3)", S("abcd"), Outcome::Truncation},
                      WriteCase{"varCHAR(3)", S("1000"), Outcome::Truncation},  // line number 1000
                      WriteCase{"varchar(3)", S("ab    "), Outcome::Stored,
                                S("ab ")},                                         // blanks only
                      WriteCase{"varchar(3)", S("中"), Outcome::Stored, S("中")},  // 3 bytes
                      WriteCase{"varchar(4)", S("中a"), Outcome::Stored, S("中a")},
                      WriteCase{"varchar(5)", S("中文"), Outcome::Truncation},  // 6 bytes
                      WriteCase{"varchar(2)", S(""), Outcome::Stored, S("")},
                      WriteCase{"CHAR(1)", 7, Outcome::Stored, S("7")},
                      WriteCase{"varchar(1)", -1, Outcome::Truncation}));

INSTANTIATE_TEST_SUITE_P(
    Numeric, Writes,
    ::testing::Values(WriteCase{"NUMERIC(14,4)", 1234.56785, Outcome::Stored, 1234.5679},
                      WriteCase{"NUMERIC(14,4)", -1234.56785, Outcome::Stored, -1234.5679},
                      WriteCase{"NUMERIC(14,4)", 2.00005, Outcome::Stored, 2.0001},
                      WriteCase{"NUMERIC(14,4)", 1234.56784, Outcome::Stored, 1234.5678},
                      WriteCase{"NUMERIC(14,2)", 1234.565, Outcome::Stored, 1234.57},
                      WriteCase{"NUMERIC(14,4)", S("1234.56785"), Outcome::Stored, 1234.5679},
                      WriteCase{"NUMERIC(14,4)", S(" -0.00005 "), Outcome::Stored, -0.0001},
                      WriteCase{"NUMERIC(8,4)", S("6.8275"), Outcome::Stored, 6.8275},
                      WriteCase{"NUMERIC(14,4)", 0, Outcome::Stored, 0},
                      WriteCase{"NUMERIC(8,4)", 9999.9999, Outcome::Stored, 9999.9999},
                      WriteCase{"NUMERIC(8,4)", 12345.0, Outcome::Overflow},
                      WriteCase{"NUMERIC(8,4)", -12345.0, Outcome::Overflow},
                      WriteCase{"NUMERIC(8,4)", 9999.99995, Outcome::Overflow},  // rounds to 10000
                      WriteCase{"NUMERIC(8,4)", 12345, Outcome::Overflow},
                      WriteCase{"NUMERIC(8,4)", S("12345"), Outcome::Overflow},
                      WriteCase{"NUMERIC(14,4)", S("abc"), Outcome::Conversion},
                      WriteCase{"NUMERIC(14,4)", S(""), Outcome::Conversion},
                      WriteCase{"NUMERIC(14,4)", S("1e5"), Outcome::Conversion}));

// Exact money is rounded to the column's places exactly and refused when its whole part does
// not fit.
INSTANTIATE_TEST_SUITE_P(
    Exact, Writes,
    ::testing::Values(
        WriteCase{"NUMERIC(14,2)", host::Decimal::Parse("1234.565"), Outcome::Stored, 1234.57},
        WriteCase{"NUMERIC(14,2)", host::Decimal::Parse("-1234.565"), Outcome::Stored, -1234.57},
        WriteCase{"NUMERIC(8,4)", host::Decimal::Parse("9999.9999"), Outcome::Stored, 9999.9999},
        WriteCase{"NUMERIC(8,4)", host::Decimal::Parse("10000"), Outcome::Overflow},
        WriteCase{"NUMERIC(8,4)", host::Decimal::Parse("-10000"), Outcome::Overflow},
        WriteCase{"NUMERIC(5,2)", host::Decimal::Parse("999.995"), Outcome::Overflow},  // 1000.00
        WriteCase{"NUMERIC(14,4)", host::Decimal::Parse("9999999999.9999"), Outcome::Stored,
                  9999999999.9999},
        WriteCase{"NUMERIC(18,4)", host::Decimal::Parse("99999999999999.9999"), Outcome::Stored,
                  99999999999999.9999},
        WriteCase{"varchar(8)", host::Decimal::Parse("-12.5"), Outcome::Stored, S("-12.5")}));

// INT has the 32-bit range, up to 2147483647, so 3e9 overflows, while INTEGER takes it unchanged
// and still as a double. A double loses its fraction towards zero, yet the text "1.5" is refused.
// Empty text becomes 0 for INT and Float, unlike NUMERIC, and Float accepts an exponent in text.
// The int 12 stays an int in a Float column.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Writes,
    ::testing::Values(WriteCase{"INT", 2.9, Outcome::Stored, 2},  // the fraction is cut off
                      WriteCase{"INT", -2.9, Outcome::Stored, -2},
                      WriteCase{"INT", S(" -1 "), Outcome::Stored, -1},
                      WriteCase{"INT", S(""), Outcome::Stored, 0},
                      WriteCase{"INT", S("1.5"), Outcome::Conversion},
                      WriteCase{"INT", 3e9, Outcome::Overflow},
                      WriteCase{"INT", S("3000000000"), Outcome::Overflow},
                      WriteCase{"INTEGER", 3e9, Outcome::Stored, 3e9},
                      WriteCase{"Float", S("1.5e3"), Outcome::Stored, 1500.0},
                      WriteCase{"Float", S(""), Outcome::Stored, 0.0},
                      WriteCase{"Float", S("x"), Outcome::Conversion},
                      WriteCase{"Float", 12, Outcome::Stored, 12},
                      WriteCase{"BLOB", S("as is"), Outcome::Stored, S("as is")}));

// The checks reach the statements run through the gateway, naming the column.
class GatewayWrites : public LedgerTest {};

TEST_F(GatewayWrites, HeaderNumberTooLongNamesTheColumn) {
  try {
    // The values are bound by position; the second one, the number, is the one at fault with its
    // 15 digits.
    db_->execute(data::kInsertHeader, {"01",       "200405000000001",
                                       "20040531", 0,
                                       "",         "",
                                       0,          0,
                                       "admin",    "",
                                       "F",        "",
                                       "F",        "",
                                       "R",        "",
                                       "",         "F",
                                       "F",        "2"});
    FAIL() << "a 15-byte number went into varchar(14)";
  } catch (const host::TruncationError& e) {
    // The message must carry the table as well as the column.
    EXPECT_NE(std::string(e.what()).find("KJSNDA.NDA002"), std::string::npos) << e.what();
  }
  // max over no rows is NULL, which arrives as monostate: the refused insert left no row behind.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(Scalar("select max(NDA002) from KJSNDA")));
}

TEST_F(GatewayWrites, WorkLineNumberAndAmountsOfTheWorkTable) {
  // Must come first, since the inserts below go to this table.
  db_->execute(data::kCreateWorkTable);
  // Varies the line number and the amount alone, so a refusal can be traced to one of them. The
  // amount fills two neighbouring columns.
  auto line = [](const std::string& number, double amount) -> host::ParamRow {
    return {"01",   "20040500000001",
            number, "x",
            "6001", 1,
            "RMB",  1,
            amount, amount,
            "",     "",
            "",     0.0,
            0.0,    "",
            "",     "",
            "F",    "R",
            "",     "",
            "",     "1"};
  };
  db_->execute(data::kInsertWorkLine, line("999", 1234.56785));
  // The amount 1 is harmless here, so the error comes from the fourth digit of the line number.
  EXPECT_THROW(db_->execute(data::kInsertWorkLine, line("1000", 1)), host::TruncationError);
  // The stored amount is already rounded: 1234.56785 was sent.
  EXPECT_EQ(std::get<double>(Scalar("select NDB010 from #TMPNDB where NDB003 = :N", {"999"})),
            1234.5679);
  // Eleven digits before the point are too many for the amount, while line number 998 fits.
  EXPECT_THROW(db_->execute(data::kInsertWorkLine, line("998", 12345678901.0)),
               host::NumericOverflowError);
}

TEST_F(GatewayWrites, EmptyTextStaysEmptyText) {
  db_->execute("insert into KJSNUA (NUA001, NUA002, NUA007) values (:A, :B, :C)", {"01", "", ""});
  // std::get would throw on a NULL, so this also shows that a text came back.
  EXPECT_EQ(std::get<std::string>(Scalar("select NUA002 from KJSNUA")), "");
  // In SQL a comparison of NULL with '' is not true, so the row is counted only if NUA002 holds
  // real empty text. The count arrives as a 64-bit integer.
  EXPECT_EQ(std::get<std::int64_t>(
                Scalar("select count(*) from KJSNUA where NUA002 = '' and NUA007 is not null")),
            1);
}

}  // namespace
}  // namespace dbtest
