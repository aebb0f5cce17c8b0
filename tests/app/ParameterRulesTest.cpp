// What the known system parameters can hold: each key's rule from the one table of known
// names, alone and with the ledger's other values and periods.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/KnownNames.h"
#include "app/LedgerAccess.h"
#include "data/Names.h"

namespace {

using volhost::ParameterContext;
using volhost::RefusedParameterValue;

// A ledger with calendar months or not, a year and the periods of KJSNAB.
ParameterContext Ledger(const std::string& calendar, const std::string& year = "2004") {
  // The lambdas outlive this call inside the returned context, so calendar and year are captured
  // by copy. A key other than these two yields nullopt, as if the ledger had no such parameter.
  ParameterContext context;
  context.value = [calendar, year](int node, const std::string& key) -> std::optional<std::string> {
    if (node == data::kNodeLedger && key == data::kCalendarPeriods) return calendar;
    if (node == data::kNodeLedger && key == data::kOpenYear) return year;
    return std::nullopt;
  };
  // Comparing as text works because periods are two digits: "13" passes and "14" does not. For
  // another year the result is an optional holding false, a definite no, which differs from an
  // empty optional.
  context.hasPeriod = [](const std::string& y, const std::string& period) {
    return std::optional<bool>(y == "2004" && period >= "01" && period <= "13");
  };
  return context;
}

TEST(ParameterRules, EachKnownKeyTakesTheValuesItCanHoldOnly) {
  struct Case {
    int node;
    const char* key;
    std::string value;
    bool held;
  };
  const std::string user20(data::kUserBytes, 'u');
  // Near misses stand beside good values: "20O4" has the letter O for a zero, and "012" is a valid
  // number with a digit too many. 年 is three bytes in UTF-8 yet one character, so it is held,
  // while "\xE5", the start of such a sequence alone, is refused. The user name is tried at
  // exactly kUserBytes and at one byte more.
  const Case cases[] = {
      {7, "CFA002", "2004", true},    {7, "CFA002", "20O4", false},  {7, "CFA002", "204", false},
      {7, "CFA002", "20040", false},  {7, "CFA002", "0000", false},  {7, "CFA002", "", false},
      {7, "CFA003", "12", true},      {7, "CFA003", "01", true},     {7, "CFA003", "00", false},
      {7, "CFA003", "1", false},      {7, "CFA003", "012", false},   {7, "CFA003", "1a", false},
      {7, "CFA005", "T", true},       {7, "CFA005", "F", true},      {7, "CFA005", "t", false},
      {7, "CFA005", "", false},       {7, "CFA005", "TRUE", false},  {7, "CFA008", "T", true},
      {7, "CFA008", "f", false},      {7, "CFA020", "F", true},      {7, "CFA020", "Y", false},
      {7, "CAA003", "/", true},       {7, "CAA003", "-", true},      {7, "CAA003", "年", true},
      {7, "CAA003", "", false},       {7, "CAA003", "//", false},    {7, "CAA003", "1", false},
      {7, "CAA003", "\xE5", false},   {7, "CAA004", "RMB", true},    {7, "CAA004", "USD", true},
      {7, "CAA004", "", false},       {7, "CAA004", "RMBXX", false}, {7, "CAA004", "R B", false},
      {7, "CAA011", "0", true},       {7, "CAA011", "8", true},      {7, "CAA011", "9", false},
      {7, "CAA011", "-1", false},     {7, "CAA011", "2.0", false},   {7, "CAA015", "4", true},
      {7, "CAA015", "", false},       {1, "ID", "admin", true},      {1, "ID", user20, true},
      {1, "ID", user20 + "u", false},
  };
  for (const Case& c : cases) {
    const std::string why = RefusedParameterValue(c.node, c.key, c.value);
    // The function returns the reason for refusing, so an empty string means the value is held.
    EXPECT_EQ(why.empty(), c.held) << c.node << ":" << c.key << "='" << c.value << "' " << why;
    if (!c.held) {
      // rfind from position 0 matches only at the start: a reason must open with node and key,
      // such as "7:CFA002 ".
      EXPECT_EQ(why.rfind(std::to_string(c.node) + ":" + c.key + " ", 0), 0u) << why;
    }
  }
  EXPECT_EQ(RefusedParameterValue(9, "OTHER", "anything"), "") << "no rule for an unknown key";
}

// With calendar "T" the twelve months decide, not hasPeriod: 2099 has no periods in the context,
// yet "12" is held. Otherwise hasPeriod decides: "13" of 2004 is held and "12" of 2005 is not. An
// empty calendar value behaves like "F", as the last two cases show.
TEST(ParameterRules, TheOpenPeriodIsOneThatTheLedgersKindOfPeriodsHas) {
  struct Case {
    const char* calendar;
    const char* year;
    const char* period;
    bool held;
  } cases[] = {
      {"T", "2004", "12", true}, {"T", "2004", "13", false}, {"T", "2099", "12", true},
      {"F", "2004", "13", true}, {"F", "2004", "14", false}, {"F", "2005", "12", false},
      {"", "2004", "12", true},  {"", "2005", "01", false},
  };
  for (const Case& c : cases) {
    const std::string why =
        RefusedParameterValue(7, "CFA003", c.period, Ledger(c.calendar, c.year));
    EXPECT_EQ(why.empty(), c.held) << c.calendar << " " << c.year << c.period << ": " << why;
  }
  // Without a ledger at hand only the form is checked.
  EXPECT_EQ(RefusedParameterValue(7, "CFA003", "13"), "");
}

TEST(ParameterRules, ARuleReadsOnlyKeysOfItsNodeThatAreKnown) {
  for (const auto& known : volhost::KnownParameters()) {
    // An ASSERT, as an entry without a rule ends the test here.
    ASSERT_NE(known.refuse, nullptr) << known.Name();
    // A key in reads is looked up under the node of the rule itself, so a misspelt key or one of
    // another node fails here.
    for (const auto& read : known.reads)
      EXPECT_TRUE(volhost::IsKnownParameter(known.node, read)) << known.Name() << " reads " << read;
  }
}

TEST(ParameterRules, ANewLedgersStartingParametersAreHeldByTheirKeys) {
  const auto parameters = volhost::StartingParameters("20260317", "li");
  std::map<std::string, std::string> values;
  for (const auto& p : parameters) {
    // The context has periods for 2004 only, so the starting period "03" of 2026 is held only
    // because the calendar is "T".
    EXPECT_EQ(RefusedParameterValue(p.node, p.key, p.value, Ledger("T", "2026")), "") << p.key;
    values[std::to_string(p.node) + ":" + p.key] = p.value;
  }
  // The date 20260317 is split: its first four digits become the open year and the next two the
  // open period.
  EXPECT_EQ(values["7:CFA002"], "2026");
  EXPECT_EQ(values["7:CFA003"], "03");
  EXPECT_EQ(values["7:CFA005"], "T");
  EXPECT_EQ(values["1:ID"], "li");
  // A key added to the table of known names must also get a starting value, or this loop fails.
  for (const auto& known : volhost::KnownParameters())
    EXPECT_TRUE(values.count(known.Name())) << known.Name() << " is written";
  // A login name too long for the maker's column gives way to the default user.
  const auto longName = volhost::StartingParameters("20260317", std::string(21, 'x'));
  // back() relies on the user being the last starting parameter; one appended after it would break
  // this check.
  EXPECT_EQ(longName.back().value, "admin");
}

}  // namespace
