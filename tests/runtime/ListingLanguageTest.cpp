/*
 * Checks two functions against tables of cases: whether an environment calls for Chinese, and how
 * a decimal amount is written. The environment is handed in as a function over a map, so a case
 * needs no change to the process's own variables.
 */
#include <gtest/gtest.h>

#include <map>

#include "host/Decimal.h"
#include "runtime/ListingLanguage.h"

namespace {

TEST(ListingLanguage, ChineseOnlyWhereTheLocaleIsChinese) {
  const struct {
    std::map<std::string, std::string> environment;
    bool chinese;
  } cases[] = {
      {{}, true},
      {{{"LANG", "C.UTF-8"}}, true},
      {{{"LANG", "zh_TW.UTF-8"}}, true},
      {{{"LANG", "en_US.UTF-8"}}, false},
      {{{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "de_DE"}}, false},
  };
  for (const auto& c : cases) {
    // An unset variable reads as an empty string, so the empty map stands for no locale at all.
    const auto environment = [&c](const char* name) {
      auto it = c.environment.find(name);
      return it == c.environment.end() ? std::string() : it->second;
    };
    EXPECT_EQ(runtime::SpeaksChinese(environment), c.chinese)
        << (c.environment.empty() ? "(none)" : c.environment.begin()->second);
  }
}

TEST(ListingLanguage, AmountsHaveTwoDecimalsInGroups) {
  const struct {
    const char* value;
    const char* shown;
  } cases[] = {
      {"1184213.3", "1,184,213.30"}, {"0.3", "0.30"},
      {"12500", "12,500.00"},        {"-0.30", "-0.30"},
      {"1234.565", "1,234.57"},      {"-0.004", "0.00"},
      {"999.995", "1,000.00"},
  };
  // Rounding comes before grouping: 999.995 becomes 1000.00 and gains a separator, while -0.004
  // becomes zero and loses its sign.
  for (const auto& c : cases)
    EXPECT_EQ(runtime::ShownAmount(host::Decimal::Parse(c.value)), c.shown) << c.value;
}

}  // namespace
