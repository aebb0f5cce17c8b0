// Grouped queries over a period-key range give the same fields and rows whether SQLite gets
// them as translated or in the form that walks one year of an index in group order.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "DbFixture.h"
#include "data/Names.h"
#include "data/Statements.h"
#include "host/Helpers.h"

namespace dbtest {
namespace {

// Written with literals, as another tool would write them: the gateway's write checks would
// refuse some of these rows, but a ledger may hold them all the same.
class GroupedRange : public LedgerTest {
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

  // Fields and rows of a result, the rows sorted: the order of a grouped result is not defined.
  static std::vector<std::string> Read(host::Cursor& cursor) {
    std::vector<std::string> out;
    std::string header;
    for (const auto& f : cursor.fields())
      header += f.name + ":" + std::to_string(static_cast<int>(f.type)) + ":" +
                std::to_string(f.dataSize) + " ";
    std::vector<std::string> rows = RowTexts(cursor);
    std::sort(rows.begin(), rows.end());
    out.push_back(header);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
  }
};

struct Variant {
  const char* name;
  const char* select;               // narrowed by the host's period condition
  const char* tail;                 // grouping and HAVING
  const char* classCode = nullptr;  // :CLASS and :FLAG before the period keys, :LEAST after
  const char* flag = nullptr;
};

const Variant kVariants[] = {
    {"the balance query", data::kSelectBalances, nullptr},
    {"a join on a column that is no key: each row counts once per account it names",
     "select NFA001, NFA004, sum(NFA011-NFA012) AS BB from KJSNFA left join KJSNBA AS A on "
     "NFA001 = A.NBA031 where A.NBA007 = '5'",
     " group by NFA001, NFA004 "},
    {"no join",
     "select NFA001, NFA006, sum(NFA011-NFA012) AS BB, sum(NFA017-NFA018) AS Q from KJSNFA",
     " group by NFA001, NFA006 having sum(NFA011-NFA012) <> 0 "},
    {"a filter that is no equality and HAVING on the foreign balance",
     "select NFA001, NFA004, NFA006, SUM(NFA015-NFA016) AS YB, A.NBA008 as D from KJSNFA left "
     "join KJSNBA AS A on NFA001 = A.NBA001 where A.NBA010 <> 'T' and (A.NBA030 = 'T' or "
     "A.NBA007 = '4')",
     " group by NFA001, NFA004, NFA006, A.NBA008 HAVING SUM(NFA015-NFA016) <> 0 "},
    {"a filter on a joined account or a column that is not grouped",
     "select NFA001, NFA006, sum(NFA011-NFA012) AS BB from KJSNFA left join KJSNBA AS A on "
     "NFA001 = A.NBA001 where (A.NBA013 = 'T' or NFA004 = 'USD')",
     " group by NFA001, NFA006 "},
    {"values bound before the period keys and in HAVING",
     "select NFA001, NFA004, sum(NFA011-NFA012) AS BB, A.NBA030 as C from KJSNFA left join "
     "KJSNBA AS A on NFA001 = A.NBA001 where A.NBA007 = :CLASS and A.NBA012 <> :FLAG",
     " group by NFA001, NFA004, A.NBA030 having sum(NFA011-NFA012) > :LEAST ", "5", "T"},
    {"a profit account of the profit account",
     "select sum(NFA011-NFA012) AS BB, NFA001, NFA004, NFA006, B.NBA001 as BNBA001, C.NBA001 as "
     "CNBA001 from KJSNFA left join KJSNBA AS A on NFA001 = A.NBA001 left join KJSNBA AS B on "
     "A.NBA031 = B.NBA001 left join KJSNBA AS C on B.NBA031 = C.NBA001 where A.NBA007 = '5' and "
     "A.NBA030 = 'T' and B.NBA007 = '4'",
     " group by NFA001, NFA004, NFA006, B.NBA001, C.NBA001 HAVING SUM(NFA011-NFA012) <> 0 "},
};

TEST_F(GroupedRange, SameFieldsAndRowsAsTheTranslationForEveryRange) {
  sqldb::SqliteOptions asTranslated;
  asTranslated.planGroupedRanges = false;
  auto plain = sqldb::OpenSqliteGateway(path_, asTranslated);
  const std::pair<const char*, const char*> ranges[] = {
      {"200401", "200412"}, {"200401", "200405"}, {"200412", "200412"}, {"200312", "200402"},
      {"01", ""},           {"2004", "2004"},     {"200501", "200512"}};
  for (const Variant& variant : kVariants) {
    for (auto [first, last] : ranges) {
      SCOPED_TRACE(std::string(variant.name) + " from " + first + " to " + last);
      host::ParamRow values;
      if (variant.classCode) {
        values.emplace_back(std::string(variant.classCode));
        values.emplace_back(std::string(variant.flag));
      }
      host::SqlStatement select =
          host::GenStartEndSQL({variant.select, values}, data::kPeriodKeyExpression, first, last);
      select += variant.tail ? std::string(variant.tail)
                             : std::string(data::kGroupBalances) + data::kHavingBalances;
      if (variant.classCode) select.params.emplace_back(-500.0);
      const auto planned = Read(*db_->query(select.text, select.params));
      const auto translated = Read(*plain->query(select.text, select.params));
      EXPECT_EQ(planned, translated);
      if (std::string(first) == "200401" && std::string(last) == "200412") {
        EXPECT_GT(planned.size(), 1u) << "the ledger holds rows for this range";
      }
    }
  }
}

TEST_F(GroupedRange, TheBalanceQueryIsPlanned) {
  // Otherwise the comparison above would only compare the translation with itself.
  const host::SqlStatement select =
      host::GenStartEndSQL(data::kSelectBalances, data::kPeriodKeyExpression, "200401", "200412") +
      data::kGroupBalances + data::kHavingBalances;
  auto& sqlite = dynamic_cast<sqldb::SqliteGateway&>(*db_);
  EXPECT_NE(sqlite.sqliteText(select.text).find("UNION ALL"), std::string::npos);
}

}  // namespace
}  // namespace dbtest
