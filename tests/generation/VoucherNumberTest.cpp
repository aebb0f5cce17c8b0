// Voucher number stems, running numbers and the LIKE pattern of a stem.
#include <gtest/gtest.h>

#include "host/Errors.h"
#include "host/VoucherNumber.h"

namespace host {
namespace {

constexpr int kNumberColumnSize = 15;  // varchar(14), data size = declared length + 1

struct NumberCase {
  const char* name;
  int mode;
  const char* prefix;
  const char* highest;  // highest number under the stem, "" when none
  const char* expected;
};

class VoucherNumberExamples : public ::testing::TestWithParam<NumberCase> {};

TEST_P(VoucherNumberExamples, StemAndRunningNumberFillTheColumn) {
  const NumberCase& c = GetParam();
  const std::string stem =
      VoucherNumberStem(static_cast<NumberingMode>(c.mode), c.prefix, "20040131");
  EXPECT_EQ(NextVoucherNumber(stem, c.highest, kNumberColumnSize, "NDA002"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, VoucherNumberExamples,
    ::testing::Values(
        NumberCase{"Month", 2, "", "", "20040100000001"},
        NumberCase{"MonthAfterHighest", 2, "", "20040100000017", "20040100000018"},
        NumberCase{"DayMode1", 1, "", "", "20040131000001"},
        NumberCase{"DayMode0", 0, "", "", "20040131000001"},
        NumberCase{"ManualModeGivesDay", 7, "", "", "20040131000001"},
        NumberCase{"NegativeModeGivesDay", -3, "", "", "20040131000001"},
        NumberCase{"ModeAboveSevenGivesDay", 8, "", "", "20040131000001"},
        NumberCase{"Year", 3, "", "", "20040000000001"},
        NumberCase{"PrefixDay", 4, "ZZ", "", "ZZ200401310001"},
        NumberCase{"PrefixMonth", 5, "ZZ", "", "ZZ200401000001"},
        NumberCase{"PrefixYear", 6, "ZZ", "", "ZZ200400000001"},
        NumberCase{"EmptyPrefixDay", 4, "", "", "20040131000001"},
        NumberCase{"EmptyPrefixMonth", 5, "", "", "20040100000001"},
        NumberCase{"EmptyPrefixYear", 6, "", "", "20040000000001"},
        // A year stem over a number made under a daily mode: the tail is read by position.
        NumberCase{"YearOverDailyNumber", 3, "", "20040131000005", "20040131000006"},
        // A number typed by hand under the stem: its tail is no number and counts as 0.
        NumberCase{"TailNotANumber", 2, "", "200401ABC", "20040100000001"},
        // A tail too large for a 32-bit number counts as 0 as well.
        NumberCase{"TailBeyond32Bits", 3, "", "20049999999999", "20040000000001"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VoucherNumberStem, ShortDateGivesWhatItHas) {
  EXPECT_EQ(VoucherNumberStem(NumberingMode::kByMonth, "", "2004"), "2004");
  EXPECT_EQ(VoucherNumberStem(NumberingMode::kPrefixByMonth, "P", ""), "P");
}

TEST(NextVoucherNumber, RefusesANumberThatOutgrowsTheColumn) {
  try {
    NextVoucherNumber("20040131", "20040131999999", kNumberColumnSize, "NDA002");
    FAIL() << "no error";
  } catch (const HostError& e) {
    EXPECT_NE(std::string(e.what()).find("200401311000000"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("14"), std::string::npos) << e.what();
  }
}

TEST(NextVoucherNumber, RefusesAStemThatLeavesNoRoom) {
  EXPECT_THROW(NextVoucherNumber("ABCDEF20040131", "", kNumberColumnSize, "NDA002"), HostError);
  EXPECT_THROW(NextVoucherNumber("ABCDEFG20040131", "", kNumberColumnSize, "NDA002"), HostError);
  // One place left is enough for numbers 1 to 9.
  EXPECT_EQ(NextVoucherNumber("ABCDE20040131", "ABCDE200401318", kNumberColumnSize, "NDA002"),
            "ABCDE200401319");
}

TEST(ParseNumberingMode, WholeNumbersOnly) {
  EXPECT_EQ(ParseNumberingMode("2"), NumberingMode::kByMonth);
  EXPECT_EQ(ParseNumberingMode("7"), NumberingMode::kManual);
  EXPECT_EQ(static_cast<int>(ParseNumberingMode("0")), 0);
  for (const char* bad : {"", "x", "2a"}) {
    try {
      ParseNumberingMode(bad);
      FAIL() << "accepted '" << bad << "'";
    } catch (const HostError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("Voucher type has no valid numbering mode: '") + bad + "'");
    }
  }
}

TEST(StemLikePattern, EscapesWildcardsAndTheEscapeCharacter) {
  EXPECT_EQ(StemLikePattern("200401"), "200401%");
  EXPECT_EQ(StemLikePattern("A%B_C[D\\E"), "A\\%B\\_C\\[D\\\\E%");
  EXPECT_EQ(StemLikePattern(""), "%");
}

}  // namespace
}  // namespace host
