// The balance query and the check before it give the same fields and rows, in the same order,
// whether SQLite runs them as written or in their declared forms, on a ledger with odd keys.
#include <cstdint>
#include <span>
#include <vector>

#include "DbFixture.h"
#include "data/Forms.h"
#include "data/Names.h"
#include "data/SqliteForms.h"
#include "data/Statements.h"
#include "host/Helpers.h"
#include "sql/DeclaredForms.h"

namespace dbtest {
namespace {

// Written with literals, as another tool would write them: the gateway's write checks would
// refuse some of these rows, but a ledger may hold them all the same.
class BalanceForms : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    db_->begin();
    // code, class, direction, NBA010, NBA012, NBA013, NBA015, NBA030, NBA031
    const char* accounts[] = {
        "'6001','5',-1,'F','T','F','F','T','4103'",  "'6002','5',-1,'F','F','T','T','T','410302'",
        "'6401','5',1,'F','T','F','T','T','9999'",   "'6603','5',1,'F','F','F','F','T',''",
        "'6111','5',-1,'F','F','F','F','F','4103'",  "'6301','5',-1,'T','F','F','F','T','4103'",
        "'1001','1',1,'F','F','F','F','F',''",       "'4103','4',-1,'F','F','F','F','F',''",
        "'410302','4',-1,'F','T','T','T','F','4103'"};
    for (const char* a : accounts)
      db_->execute(
          std::string("insert into KJSNBA (NBA001, NBA007, NBA008, NBA010, NBA012, NBA013, "
                      "NBA015, NBA030, NBA031) values (") +
          a + ")");
    db_->execute("update KJSNBA set NBA004 = 'same name' where NBA001 in ('6001', '6002')");

    // Three years of rows on every account, some groups with several rows in a period, some
    // cleared within the year, NULL amounts, and keys that are not four and two characters.
    const char* codes[] = {"6001", "6002", "6401", "6603", "6111", "6301", "1001", "4103"};
    const char* departments[] = {"", "D1", "D2"};
    const char* currencies[] = {"RMB", "USD"};
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t below) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % below;
    };
    for (const char* year : {"2003", "2004", "2005"})
      for (int month = 1; month <= 12; ++month)
        for (const char* account : codes)
          for (const char* department : departments) {
            const int rows = static_cast<int>(next(3));  // 0, 1 or 2 rows in the period
            for (int r = 0; r < rows; ++r) {
              const char* currency = currencies[next(2)];
              const std::string cents =
                  std::to_string(next(100000)) + "." + std::to_string(next(90) + 10);
              const bool debit = next(2) == 0;
              Row(account, year, Two(month), currency, department, debit ? cents : "0",
                  debit ? "0" : cents, std::to_string(next(50)), "0");
            }
          }
    // Cleared to the cent over the year; its foreign and quantity balances are not.
    Row("6001", "2004", "02", "RMB", "D9", "0.10", "0", "3", "1");
    Row("6001", "2004", "03", "RMB", "D9", "0.20", "0", "0", "0");
    Row("6001", "2004", "04", "RMB", "D9", "0", "0.30", "1", "0");
    // NULL amounts do not count.
    Row("6002", "2004", "05", "USD", "D9", "NULL", "12.5", "1", "0");
    Row("6002", "2004", "06", "USD", "D9", "7.25", "NULL", "NULL", "2");
    Row("6001", "200", "412", "USD", "D8", "1", "0", "NULL", "0");  // 200412
    Row("6001", "2003", "12", "RMB", "D8", "NULL", "1", "0", "0");  // the year before
    Row("6111", "2004", "07", "RMB", "D8", "NULL", "1", "0", "0");  // not carried forward
    Row("7777", "2004", "08", "RMB", "D8", "1", "NULL", "0", "0");  // no such account
    Row("6401", "2004", "09", "RMB", "", "5", "0", "0", "NULL");
    // Keys made of other pieces: in the range or not by the whole text only.
    Row("6001", "200", "401", "RMB", "K1", "1.5", "0", "0", "0");   // 200401
    Row("6001", "", "200405", "RMB", "K2", "2.5", "0", "0", "0");   // 200405
    Row("6001", "20041", "2", "RMB", "K3", "3.5", "0", "0", "0");   // 200412
    Row("6001", "2004", "1", "RMB", "K4", "4.5", "0", "0", "0");    // 20041
    Row("6001", "2004 ", "05", "RMB", "K5", "5.5", "0", "0", "0");  // before 200401
    Row("6001", "2004", "", "RMB", "K7", "7.5", "0", "0", "0");     // 2004
    Row("6401", "2004", "13", "RMB", "K8", "8.5", "0", "0", "0");   // after 200412
    db_->commit();
  }

  static std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
  static std::string Quoted(const std::string& text) {
    return text == "NULL" ? text : "'" + text + "'";
  }

  void Row(const std::string& account, const std::string& year, const std::string& period,
           const std::string& currency, const std::string& department, const std::string& debit,
           const std::string& credit, const std::string& quantityDebit,
           const std::string& quantityCredit) {
    db_->execute(
        "insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA006, NFA011, NFA012, "
        "NFA015, NFA016, NFA017, NFA018) values (" +
        Quoted(account) + ", " + Quoted(year) + ", " + Quoted(period) + ", " + Quoted(currency) +
        ", " + Quoted(department) + ", " + debit + ", " + credit + ", " + debit + ", " + credit +
        ", " + quantityDebit + ", " + quantityCredit + ")");
  }
};

// The ranges the carry-forward and the close send, those of two years, and odd ones.
const std::pair<const char*, const char*> kRanges[] = {{"200401", "200412"}, {"200401", "200405"},
                                                       {"200412", "200412"}, {"200312", "200402"},
                                                       {"01", ""},           {"2004", "2004"},
                                                       {"200501", "200512"}, {"2004", "200412"},
                                                       {"200401", "2004"},   {"", ""}};

// The statements with a form over a period range, as the code narrows them.
struct Narrowed {
  const data::StatementForm& form;
  const char* select;
  bool grouped;  // followed by the grouping and HAVING
};
const Narrowed kNarrowed[] = {
    {data::kSqliteBalances, data::kSelectBalances, true},
    {data::kSqliteNullBalances, data::kSelectNullBalances, false},
};

TEST_F(BalanceForms, SameFieldsAndRowsInTheSameOrderAsTheStatementAsWritten) {
  auto plain = OpenWithForms({});
  for (const Narrowed& narrowed : kNarrowed) {
    auto form = OnlyForm(narrowed.form);
    for (auto [first, last] : kRanges) {
      SCOPED_TRACE(std::string(narrowed.form.name) + " from " + first + " to " + last);
      host::SqlStatement select =
          host::GenStartEndSQL(narrowed.select, data::kPeriodKeyExpression, first, last);
      if (narrowed.grouped) select += std::string(data::kGroupBalances) + data::kHavingBalances;
      ASSERT_EQ(select.text, narrowed.form.statement);
      const auto planned = FieldsAndRows(*form->query(select.text, select.params));
      EXPECT_EQ(planned, FieldsAndRows(*plain->query(select.text, select.params)));
      if (std::string(first) == "200401" && std::string(last) == "200412") {
        EXPECT_GT(planned.size(), 2u) << "the ledger holds rows for this range";
      }
    }
  }
}

// A condition that mixes OR with AND is the statement's as written: AND binds first, also the
// AND that narrows it to the period range. Texts next to those with a form, which must not be
// taken for them.
struct Condition {
  const char* name;
  const char* written;  // then narrowed to the range and grouped
  const char* meant;    // the same with the parentheses that AND implies, and the range
  const char* misread;  // the OR read first
};

#define VOLDA_TEST_SELECT                                                              \
  "select NFA001, NFA006, sum(NFA011-NFA012) AS BB FROM KJSNFA LEFT JOIN KJSNBA AS A " \
  "ON NFA001=A.NBA001 WHERE "
#define VOLDA_TEST_RANGE "(NFA002+NFA003) between :KEYFIRST and :KEYLAST"

const Condition kConditions[] = {
    {"A = x or B = y and C = z", VOLDA_TEST_SELECT "A.NBA013='T' or A.NBA015='T' and A.NBA012='T'",
     VOLDA_TEST_SELECT "(A.NBA013='T' or (A.NBA015='T' and A.NBA012='T' and " VOLDA_TEST_RANGE "))",
     VOLDA_TEST_SELECT "((A.NBA013='T' or A.NBA015='T') and A.NBA012='T' and " VOLDA_TEST_RANGE
                       ")"},
    {"the balance query's filter with an OR inside",
     VOLDA_TEST_SELECT "A.NBA007='5' and A.NBA030='T' or A.NBA010='T' and A.NBA008=-1",
     VOLDA_TEST_SELECT
     "((A.NBA007='5' and A.NBA030='T') or (A.NBA010='T' and A.NBA008=-1 and " VOLDA_TEST_RANGE "))",
     VOLDA_TEST_SELECT
     "(A.NBA007='5' and (A.NBA030='T' or A.NBA010='T') and A.NBA008=-1 and " VOLDA_TEST_RANGE ")"},
};

TEST_F(BalanceForms, AConditionOfOrAndAndIsReadAsWritten) {
  auto plain = OpenWithForms({});
  const std::string grouped = " group by NFA001, NFA006 ";
  const host::ParamRow range{std::string("200401"), std::string("200412")};
  for (const Condition& condition : kConditions) {
    SCOPED_TRACE(condition.name);
    const host::SqlStatement written =
        host::GenStartEndSQL(condition.written, data::kPeriodKeyExpression, "200401", "200412") +
        grouped;
    const auto rows = FieldsAndRows(*db_->query(written.text, written.params));
    EXPECT_EQ(rows, FieldsAndRows(*plain->query(condition.meant + grouped, range)));
    EXPECT_NE(rows, FieldsAndRows(*plain->query(condition.misread + grouped, range)))
        << "the case tells the readings apart";
    EXPECT_GT(rows.size(), 2u);
  }
}

}  // namespace
}  // namespace dbtest
