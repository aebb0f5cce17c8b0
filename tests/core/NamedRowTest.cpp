// Values bound by name: a statement's placeholders in order, the values put in that order, and
// a row that does not match its statement refused before the statement runs.
#include <gtest/gtest.h>

#include <array>

#include "host/Errors.h"
#include "host/NamedRow.h"

namespace host {
namespace {

TEST(PlaceholderNames, InOrderOutsideQuotesAndComments) {
  EXPECT_EQ(PlaceholderNames("update T set A = :A, B=:B where K=:K and L = ':X' -- :Y\n and M=:M"),
            (std::vector<std::string>{"A", "B", "K", "M"}));
  EXPECT_EQ(PlaceholderNames("select NDB014=(case when NDB028='2' then 0 end) from [#:T]"),
            std::vector<std::string>{});
  EXPECT_EQ(PlaceholderNames("select CONVERT(varchar, x) from T where a=:A1"),
            std::vector<std::string>{"A1"});
}

struct Pair {
  std::string first, second;
  int number = 0;
};
const std::array<Column<Pair>, 3> kPairColumns = {
    {{"FIRST", &Pair::first}, {"SECOND", &Pair::second}, {"NUMBER", &Pair::number}}};

// Copies of the values BindByName puts in order, which refer to the row's.
ParamRow Bound(const std::string& statement, const NamedRow& row) {
  std::vector<ParamRef> values;
  BindByName(statement, row, values);
  return CopyValues(values);
}

TEST(BindByName, PutsTheValuesInThePlaceholdersOrder) {
  const Pair pair{"a", "b", 7};
  const ParamRow values = Bound("insert into P (S, N, F) values (:SECOND, :NUMBER, :FIRST)",
                                ToNamedRow(pair, kPairColumns));
  EXPECT_EQ(values, (ParamRow{std::string("b"), 7, std::string("a")}));
  // The same layout and statement again: the order found the first time, the new values.
  const Pair other{"x", "y", 1};
  const ParamRow again = Bound("insert into P (S, N, F) values (:SECOND, :NUMBER, :FIRST)",
                               ToNamedRow(other, kPairColumns));
  EXPECT_EQ(again, (ParamRow{std::string("y"), 1, std::string("x")}));
}

TEST(BindByName, ARowMadeByHandIsMatchedEveryTime) {
  const std::string statement = "update T set N = :NUMBER, M = :MONEY where T = :TEXT";
  NamedValues made;
  made.Add("TEXT", std::string(40, 's')).Add("NUMBER", 3).Add("MONEY", Decimal::Parse("-1.25"));
  EXPECT_EQ(Bound(statement, made), (ParamRow{3, Decimal::Parse("-1.25"), std::string(40, 's')}));
  // Another row made by hand has no layout to share an order with the first one.
  NamedValues other;
  other.Add("MONEY", 0).Add("TEXT", std::string("t"));
  EXPECT_THROW(Bound(statement, other), HostError);
  other.Add("NUMBER", 4);
  EXPECT_EQ(Bound(statement, other), (ParamRow{4, 0, std::string("t")}));
}

TEST(BindByName, ARowThatDoesNotMatchItsStatementIsAnError) {
  const Pair pair{"a", "b", 7};
  const auto row = ToNamedRow(pair, kPairColumns);
  const std::pair<const char*, const char*> cases[] = {
      {"insert into P (F, S) values (:FIRST, :SECOND)", "no placeholder for NUMBER"},
      {"insert into P (F, S, N, X) values (:FIRST, :SECOND, :NUMBER, :EXTRA)",
       "no value for :EXTRA"},
      {"insert into P (F, S, N) values (:FIRST, :SECNOD, :NUMBER)",
       "no value for :SECNOD; no placeholder for SECOND"},
  };
  for (const auto& [statement, expected] : cases) {
    try {
      Bound(statement, row);
      ADD_FAILURE() << "accepted " << statement;
    } catch (const HostError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace host
