#include <gtest/gtest.h>

#include "host/Errors.h"
#include "runtime/AmountText.h"

namespace {

TEST(CapitalAmount, WritesTheRulesOfChineseBookkeeping) {
  const struct {
    const char* amount;
    const char* capital;
  } cases[] = {
      // Zero, whole yuan closed with 整, the leading 壹 of 壹拾.
      {"0", "零元整"},
      {"0.00", "零元整"},
      {"-0.001", "零元整"},  // rounds to zero: no 负
      {"1", "壹元整"},
      {"10", "壹拾元整"},
      {"15.80", "壹拾伍元捌角整"},
      // Zeros inside a group are written once, trailing ones not at all.
      {"101", "壹佰零壹元整"},
      {"1001", "壹仟零壹元整"},
      {"1010", "壹仟零壹拾元整"},
      {"1680.32", "壹仟陆佰捌拾元叁角贰分"},
      // Jiao and fen: a zero jiao before fen is 零, an amount below one yuan has no 元.
      {"1409.05", "壹仟肆佰零玖元零伍分"},
      {"1409.50", "壹仟肆佰零玖元伍角整"},
      {"0.5", "伍角整"},
      {"0.05", "伍分"},
      {"0.15", "壹角伍分"},
      // 万 and 亿 groups, and the one 零 where a lower group starts with zeros.
      {"10000", "壹万元整"},
      {"100000", "壹拾万元整"},
      {"100010", "壹拾万零壹拾元整"},
      {"107000.53", "壹拾万柒仟元伍角叁分"},
      {"1000001", "壹佰万零壹元整"},
      // A units group of 100 to 999 after 万 or 亿 skips its thousands: one 零 stands for them.
      {"10500", "壹万零伍佰元整"},
      {"10500.00", "壹万零伍佰元整"},
      {"20999", "贰万零玖佰玖拾玖元整"},
      {"1000500", "壹佰万零伍佰元整"},
      {"10000100.5", "壹仟万零壹佰元伍角整"},
      {"100000500", "壹亿零伍佰元整"},
      {"105000000", "壹亿零伍佰万元整"},
      {"101000000", "壹亿零壹佰万元整"},
      {"1005000000", "壹拾亿零伍佰万元整"},
      {"100000000", "壹亿元整"},
      {"100000001", "壹亿零壹元整"},
      {"100100000", "壹亿零壹拾万元整"},
      {"1010000000", "壹拾亿壹仟万元整"},
      {"12000000000000", "壹拾贰万亿元整"},
      {"9999999999.99", "玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
      // Rounded half away from zero to the fen; the sign is 负.
      {"1234.565", "壹仟贰佰叁拾肆元伍角柒分"},
      {"0.995", "壹元整"},
      {"-100", "负壹佰元整"},
      {"-0.05", "负伍分"},
      {"5372898.66", "伍佰叁拾柒万贰仟捌佰玖拾捌元陆角陆分"},
  };
  for (const auto& c : cases) EXPECT_EQ(runtime::CapitalAmount(c.amount), c.capital) << c.amount;
}

TEST(CapitalAmount, RefusesWhatIsNoAmount) {
  for (const char* text : {"", "abc", "1,000", "1e5", "1234567890123456789"})
    EXPECT_THROW(runtime::CapitalAmount(text), host::HostError) << text;
}

TEST(AmountFigures, FixedDecimalsAndGroupsOfThree) {
  const struct {
    const char* amount;
    int decimals;
    bool grouped;
    const char* figures;
  } cases[] = {
      {"0", 2, true, "0.00"},
      {"-0.004", 2, true, "0.00"},
      {"999.995", 2, true, "1,000.00"},
      {"5372898.655", 2, true, "5,372,898.66"},
      {"-1234567.5", 2, true, "-1,234,567.50"},
      {"123456", 2, false, "123456.00"},
      {"6.81494", 4, true, "6.8149"},
      {"2243", 0, true, "2,243"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(runtime::AmountFigures(c.amount, c.decimals, c.grouped), c.figures) << c.amount;
}

}  // namespace
