// Every statement of the carry-forward, translated and run on a real ledger.
#include <cstdio>
#include <regex>

#include "DbFixture.h"
#include "data/Names.h"
#include "data/Statements.h"
#include "host/Errors.h"
#include "host/Helpers.h"

namespace dbtest {
namespace {

using host::DbValue;
using host::FieldType;
using host::ParamRow;

// std::get throws when the value holds another alternative, NULL included, so reading through
// these two helpers also checks the type the cursor delivered.
std::string Text(const DbValue& v) { return std::get<std::string>(v); }
double Real(const DbValue& v) { return std::get<double>(v); }

// Seeds accounts, monthly balances and voucher types before each test. The expected figures in the
// tests are worked out from these rows, so a changed or added row can alter several of them.
class Statements : public LedgerTest {
 protected:
  void SetUp() override {
    // The base's set-up comes first, because everything below goes through db_.
    LedgerTest::SetUp();
    // code, name, class, direction, NBA009, NBA010, NBA015, NBA030, profit account
    const char* insertAccount =
        "insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA012, NBA013, "
        "NBA015, "
        "NBA017, NBA018, NBA019, NBA023, NBA030, NBA031) values (:A, :B, :C, :D, :E, :F, 'F', 'F', "
        ":G, "
        "'F', 'F', 'F', '', :H, :I)";
    // 6001 is the plain case, and most other rows depart from it in what decides whether an
    // account is carried forward: NBA030 for 6111, NBA010 for 6301, the class for 1001. 6603 stays
    // eligible but names a profit account, 9999, that has no row.
    for (const ParamRow& row : std::vector<ParamRow>{
             {"6001", "主营业务收入", "5", -1, "2", "F", "F", "T", "4103"},
             {"6401", "主营业务成本", "5", 1, "2", "F", "T", "T", "4103"},
             {"6051", "其他业务收入", "5", -1, "2", "F", "F", "T", "4103"},
             {"6603", "财务费用", "5", 1, "2", "F", "F", "T", "9999"},     // names no account
             {"6111", "投资收益", "5", -1, "2", "F", "F", "F", "4103"},    // not carried forward
             {"6301", "营业外收入", "5", -1, "2", "T", "F", "T", "4103"},  // NBA010 not F
             {"1001", "库存现金", "1", 1, "2", "F", "F", "T", ""},
             {"4103", "本年利润", "4", -1, "1", "F", "F", "F", ""}})
      db_->execute(insertAccount, row);
    // The insert above gives every account 'F' in NBA012. Setting 'T' on 4103 alone lets a test
    // tell the profit account's NBA012 from that of the account being carried forward.
    db_->execute("update KJSNBA set NBA012 = 'T', NBA023 = 'T' where NBA001 = '4103'");

    // The amounts come in debit and credit pairs: local (DR, CR), foreign (FDR, FCR) and quantity
    // (QDR, QCR). A balance is debit less credit, so an account with credits alone comes out
    // negative.
    const char* insertBalance =
        "insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA006, NFA011, NFA012, NFA015, "
        "NFA016, "
        "NFA017, NFA018) values (:A, :Y, :P, :C, :D, :DR, :CR, :FDR, :FCR, :QDR, :QCR)";
    // The USD rows of 6051 need decimal care: summed as binary doubles, 0.10 + 0.20 - 0.30 leaves
    // about 5.6e-17, which a test for non-zero would let through as a row.
    for (const ParamRow& row : std::vector<ParamRow>{
             {"6001", "2004", "01", "RMB", "D1", 0, 1000.5, 0, 1000.5, 0, 0},
             {"6001", "2004", "05", "RMB", "D1", 0, 200, 0, 200, 0, 0},
             {"6001", "2004", "06", "RMB", "D1", 0, 999, 0, 999, 0, 0},  // after the month
             {"6001", "2003", "12", "RMB", "D1", 0, 777, 0, 777, 0, 0},  // another year
             {"6401", "2004", "03", "RMB", "", 300.25, 0, 300.25, 0, 12.0, 0},
             // Local balance 0 with a foreign balance of 5: no row.
             {"6051", "2004", "02", "RMB", "", 100, 100, 5, 0, 0, 0},
             // 0.10 + 0.20 - 0.30 is exactly 0: no row.
             {"6051", "2004", "02", "USD", "", 0.10, 0, 0, 0, 0, 0},
             {"6051", "2004", "03", "USD", "", 0.20, 0, 0, 0, 0, 0},
             {"6051", "2004", "04", "USD", "", 0, 0.30, 0, 0, 0, 0},
             {"6603", "2004", "04", "RMB", "", 12.5, 0, 12.5, 0, 0, 0},
             {"6111", "2004", "01", "RMB", "", 0, 50, 0, 50, 0, 0},
             {"6301", "2004", "01", "RMB", "", 0, 60, 0, 60, 0, 0},
             {"1001", "2004", "01", "RMB", "", 70, 0, 70, 0, 0, 0}})
      db_->execute(insertBalance, row);

    // NUA016 marks 01 as the default type. NUA006 and NUA007 differ between the two types, so the
    // numbering query shows whether it read the row of the type asked for.
    db_->execute(
        "insert into KJSNUA (NUA001, NUA002, NUA006, NUA007, NUA016) values (:A, :B, :C, :D, :E)",
        {"01", "记账凭证", "2", "", "T"});
    db_->execute(
        "insert into KJSNUA (NUA001, NUA002, NUA006, NUA007, NUA016) values (:A, :B, :C, :D, :E)",
        {"02", "转账凭证", "4", "ZZ", "F"});
  }

  // Runs the balance query for the months first to last, both included and written as year and
  // month, such as 200405. The range condition goes in ahead of the grouping, so months outside it
  // never reach the sums, and the bounds travel as parameters with the text.
  std::unique_ptr<host::Cursor> Balances(const std::string& first, const std::string& last) {
    auto select =
        host::GenStartEndSQL(data::kSelectBalances, data::kPeriodKeyExpression, first, last) +
        data::kGroupBalances + data::kHavingBalances;
    return db_->query(select.text, select.params);
  }

  // Finds a column by its exact name, so the tests don't depend on the order of the select list. A
  // missing name is recorded as a failure but the test goes on with column 0, so later mismatches
  // may only be a consequence of it.
  static std::size_t Column(const host::Cursor& cursor, const std::string& name) {
    for (std::size_t i = 0; i < cursor.fields().size(); ++i)
      if (cursor.fields()[i].name == name) return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
  }

  // Only the type and the number vary. They form the key of a header, so a repeated pair throws
  // DuplicateKeyError while the same number under another type is accepted.
  void InsertHeader(const std::string& type, const std::string& number) {
    db_->execute(data::kInsertHeader,
                 {type, number, "20040531", 0,  "",  "", 0,  0,   "admin", "",
                  "F",  "",     "F",        "", "R", "", "", "F", "F",     "2"});
  }

  // A working line: account, direction, rate, amounts, department, quantity, price, origin.
  static ParamRow WorkLine(int line, const std::string& account, int direction, double rate,
                           double yb, double bb, const std::string& dept, double qty, double price,
                           const std::string& origin) {
    // The precision pads with zeros to three digits, so 1 becomes 001, the form in which line
    // numbers are stored.
    char number[8];
    std::snprintf(number, sizeof number, "%.3d", line);
    // The values follow the order of the placeholders in kInsertWorkLine. The origin stands last
    // and is the one value that the insert into the voucher lines does not take: 24 values here,
    // 23 there.
    return {"01",    "20040500000001",
            number,  data::kSummary,
            account, direction,
            "RMB",   rate,
            yb,      bb,
            dept,    "",
            "",      qty,
            price,   "",
            "",      "",
            "F",     "R",
            "",      "",
            "",      origin};
  }

  // The drop is conditional, so this works on a connection with or without a working table and
  // always leaves an empty one.
  void CreateWorkTable() {
    db_->execute(data::kDropWorkTableIfExists);
    db_->execute(data::kCreateWorkTable);
  }
};

TEST_F(Statements, VoucherTypesAndMainQuery) {
  auto defaults = db_->query(data::kSelectDefaultVoucherType);
  ASSERT_TRUE(defaults->next());
  EXPECT_EQ(Text(defaults->value(0)), "01");
  EXPECT_EQ(Text(defaults->value(1)), "记账凭证");
  // Type 02 has NUA016 'F' and must not appear as a second default.
  EXPECT_FALSE(defaults->next());

  auto all = db_->query(data::kSelectVoucherTypes);
  int count = 0;
  while (all->next()) ++count;
  EXPECT_EQ(count, 2);

  auto numbering = db_->query(data::kSelectNumbering, {"02"});
  ASSERT_TRUE(numbering->next());
  EXPECT_EQ(Text(numbering->value(0)), "4");
  EXPECT_EQ(Text(numbering->value(1)), "ZZ");

  auto main = db_->query(data::kMainQuery);
  // The type is asked before the first next(), so it has to be known without a row having been
  // read.
  EXPECT_EQ(main->fields()[0].type, FieldType::Integer);
  ASSERT_TRUE(main->next());
  EXPECT_EQ(std::get<std::int64_t>(main->value(0)), 1);
  EXPECT_FALSE(main->next());
}

TEST_F(Statements, BalancesOfTheYearToTheMonth) {
  auto cursor = Balances("200401", "200405");
  // These positions serve the January cursor below as well, which is possible because both come
  // from the same select list.
  const std::size_t bb = Column(*cursor, "AMOUNTBB"), yb = Column(*cursor, "AMOUNTYB"),
                    num = Column(*cursor, "NUM"), account = Column(*cursor, "NFA001"),
                    profit = Column(*cursor, "BNBA001"), direction = Column(*cursor, "ANBA008"),
                    dept = Column(*cursor, "BNBA012");
  EXPECT_EQ(cursor->fields()[bb].type, FieldType::Float);
  EXPECT_EQ(cursor->fields()[num].type, FieldType::Float);
  EXPECT_EQ(cursor->fields()[direction].type, FieldType::Integer);
  EXPECT_EQ(cursor->fields()[account].type, FieldType::Text);
  EXPECT_EQ(cursor->fields()[account].dataSize, 11);

  std::map<std::string, std::vector<DbValue>> rows;
  while (cursor->next()) {
    std::vector<DbValue> row;
    for (std::size_t i = 0; i < cursor->fields().size(); ++i) row.push_back(cursor->value(i));
    // The account alone is the key, so a second row for one account would replace the first
    // instead of raising the count.
    rows[Text(row[account])] = row;
  }
  // 6051 sums to exactly 0 in local currency; 6111, 6301 and 1001 are not carried forward.
  ASSERT_EQ(rows.size(), 3u);
  // Debits 0 less credits 1000.5 + 200 give -1200.5. June's 999 or the 777 of 2003 would show at
  // once. The seeded amounts are exact in binary, so equality can be tested without a tolerance.
  EXPECT_EQ(Real(rows["6001"][bb]), -1200.5);  // January and May, not June nor 2003
  EXPECT_EQ(Real(rows["6001"][yb]), -1200.5);
  EXPECT_EQ(std::get<std::int64_t>(rows["6001"][direction]), -1);
  EXPECT_EQ(Text(rows["6001"][profit]), "4103");
  // The 'T' can only come from 4103, since 6001 itself holds 'F' in NBA012.
  EXPECT_EQ(Text(rows["6001"][dept]), "T");
  EXPECT_EQ(Real(rows["6401"][bb]), 300.25);
  EXPECT_EQ(Real(rows["6401"][num]), 12.0);
  // A profit account that does not exist: its columns are NULL.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(rows["6603"][profit]));

  // With both bounds on the same month one row remains: of the accounts with a January balance,
  // 6111, 6301 and 1001 are not carried forward, which leaves 6001 with 0 - 1000.5.
  auto january = Balances("200401", "200401");
  ASSERT_TRUE(january->next());
  EXPECT_EQ(Real(january->value(bb)), -1000.5);
  EXPECT_FALSE(january->next());
}

TEST_F(Statements, HeaderNumberingAndTotals) {
  // The format takes the number column twice, with the table between. The finished statement has
  // to fit the buffer, as snprintf would cut it off.
  char select[512];
  std::snprintf(select, sizeof select, data::kSelectMaxNumberFormat, data::kVoucherNoColumn,
                data::kVoucherHeaders, data::kVoucherNoColumn);
  // A max over no rows still yields one row, holding NULL, so a stem without vouchers is
  // recognised by the value and not by next() returning false.
  auto none = db_->query(select, {"200405%", "01"});
  ASSERT_TRUE(none->next());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(none->value(0)));
  EXPECT_EQ(none->fields()[0].name, "MAXNO");
  EXPECT_EQ(none->fields()[0].dataSize, 15);

  InsertHeader("01", "20040500000001");
  InsertHeader("01", "20040500000017");
  InsertHeader("02", "20040500000099");  // another type under the same stem
  // The numbers are texts of equal length padded with zeros, so the greatest text is also the
  // greatest number. Without the condition on the type the answer would be 20040500000099.
  auto highest = db_->query(select, {"200405%", "01"});
  ASSERT_TRUE(highest->next());
  EXPECT_EQ(Text(highest->value(0)), "20040500000017");
  EXPECT_EQ(highest->fields()[0].dataSize, 15);

  EXPECT_THROW(InsertHeader("01", "20040500000017"), host::DuplicateKeyError);

  // The first three values are the new contents; the last two, type and number, pick the header.
  db_->execute(data::kUpdateTotals, {2500.0, 2500.0, "R", "01", "20040500000017"});
  auto header = db_->query("select NDA007, NDA008, NDA015, NDA005 from KJSNDA where NDA002 = :N",
                           {"20040500000017"});
  ASSERT_TRUE(header->next());
  EXPECT_EQ(Real(header->value(0)), 2500.0);
  EXPECT_EQ(Real(header->value(1)), 2500.0);
  EXPECT_EQ(Text(header->value(2)), "R");
  EXPECT_EQ(Text(header->value(3)), "");  // an empty text, not NULL
}

TEST_F(Statements, WorkTableLinesReadBackGrouped) {
  CreateWorkTable();
  CreateWorkTable();  // the drop-if-exists batch drops the table made before
  for (const ParamRow& row : std::vector<ParamRow>{
           WorkLine(1, "6001", 1, 1, 2000, 2000, "D1", 0, 0, "1"),
           WorkLine(2, "4103", -1, 1, 2000, 2000, "", 0, 0, "2"),
           WorkLine(3, "6002", 1, 1, 500, 500, "D1", 4, 125, "3"),
           WorkLine(4, "4103", -1, 1, 500, 500, "", 4, 125, "2"),  // another quantity: apart
           WorkLine(5, "6003", 1, 1, 300, 300, "D1", 0, 0, "5"),
           WorkLine(6, "4103", -1, 1, 300, 300, "", 0, 0, "2")})  // merges with line 2
    db_->execute(data::kInsertWorkLine, row);
  // Another voucher's line on the same connection stays out of the read-back.
  ParamRow other = WorkLine(1, "6001", 1, 1, 9, 9, "D1", 0, 0, "1");
  // Index 1 is the voucher number in WorkLine's order.
  other[1] = std::string("20040500000002");
  db_->execute(data::kInsertWorkLine, other);

  auto cursor = db_->query(data::kSelectWorkLines, {"01", "20040500000001"});
  const std::size_t account = Column(*cursor, "NDB005"), direction = Column(*cursor, "NDB006"),
                    bb = Column(*cursor, "BB"), qty = Column(*cursor, "NDB014"),
                    price = Column(*cursor, "NDB015"), rate = Column(*cursor, "NDB008");
  EXPECT_EQ(cursor->fields()[qty].type, FieldType::Float);
  EXPECT_EQ(cursor->fields()[rate].type, FieldType::Float);
  EXPECT_EQ(cursor->fields()[direction].type, FieldType::Integer);
  struct Line {
    std::string account;
    std::int64_t direction;
    double bb, qty, price;
  };
  std::vector<Line> lines;
  while (cursor->next())
    lines.push_back({Text(cursor->value(account)), std::get<std::int64_t>(cursor->value(direction)),
                     Real(cursor->value(bb)), Real(cursor->value(qty)),
                     Real(cursor->value(price))});
  // Debit lines first by account; counter-lines with the same quantity merge, and read 0.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].account, "6001");
  EXPECT_EQ(lines[1].account, "6002");
  EXPECT_EQ(lines[1].qty, 4.0);
  EXPECT_EQ(lines[1].price, 125.0);
  EXPECT_EQ(lines[2].account, "6003");
  // The order of the two counter-lines between themselves is not part of what is tested, so their
  // amounts are collected and sorted before the comparison.
  std::vector<double> counterAmounts;
  for (std::size_t i = 3; i < 5; ++i) {
    EXPECT_EQ(lines[i].account, "4103");
    EXPECT_EQ(lines[i].direction, -1);
    EXPECT_EQ(lines[i].qty, 0.0);
    EXPECT_EQ(lines[i].price, 0.0);
    counterAmounts.push_back(lines[i].bb);
  }
  std::sort(counterAmounts.begin(), counterAmounts.end());
  EXPECT_EQ(counterAmounts, (std::vector<double>{500, 2300}));

  // The bookkeeping columns hold the local time as SQL Server's style 121 writes it.
  auto stamped = db_->query("select NDB902, NDB904 from #TMPNDB");
  ASSERT_TRUE(stamped->next());
  // A matching text has 23 characters, such as 2004-05-31 13:45:10.123, with three digits of
  // milliseconds.
  const std::regex style121(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})");
  for (std::size_t c = 0; c < 2; ++c)
    EXPECT_TRUE(std::regex_match(Text(stamped->value(c)), style121)) << Text(stamped->value(c));
  // TodayText gives the date without separators, so 20040531 is cut into 2004, 05 and 31 and
  // joined with hyphens for comparison with the first ten characters.
  EXPECT_EQ(Text(stamped->value(0)).substr(0, 10), host::TodayText().substr(0, 4) + "-" +
                                                       host::TodayText().substr(4, 2) + "-" +
                                                       host::TodayText().substr(6, 2));
  // One row of this cursor has been read, so it is released before the table beneath it is
  // emptied.
  stamped.reset();

  // Emptied between two vouchers: no line of either is left.
  db_->execute(data::kEmptyWorkTable);
  auto left = db_->query("select count(*) from #TMPNDB");
  ASSERT_TRUE(left->next());
  EXPECT_EQ(std::get<std::int64_t>(left->value(0)), 0);
  // SQLite refuses to drop a table while a select on it is still open on the same connection, so
  // the cursor has to go before the drop.
  left.reset();

  db_->execute(data::kDropWorkTable);
  EXPECT_THROW(db_->query("select NDB001 from #TMPNDB"), host::DbError);
}

TEST_F(Statements, VoucherLineFromReadBackTexts) {
  // The read-back's direction and rate travel as texts into INT and NUMERIC columns.
  db_->execute(data::kInsertVoucherLine, {"01",   "20040500000001",
                                          "001",  data::kSummary,
                                          "6001", "-1",
                                          "USD",  "6.8275",
                                          1000.0, 6827.5,
                                          "",     "",
                                          "",     0.0,
                                          0.0,    "",
                                          "",     "",
                                          "F",    "R",
                                          "",     "",
                                          ""});
  auto line =
      db_->query("select NDB006, NDB008, NDB010, NDB004 from KJSNDB where NDB003 = :L", {"001"});
  ASSERT_TRUE(line->next());
  EXPECT_EQ(std::get<std::int64_t>(line->value(0)), -1);
  EXPECT_EQ(Real(line->value(1)), 6.8275);
  EXPECT_EQ(Real(line->value(2)), 6827.5);
  EXPECT_EQ(Text(line->value(3)), data::kSummary);
}

TEST_F(Statements, AccountListAndPeriods) {
  auto list = db_->query(data::kSelectAccountList);
  std::map<std::string, DbValue> profitNames;
  const std::size_t code = Column(*list, "ANBA001"), profitName = Column(*list, "ANBA031C");
  EXPECT_EQ(list->fields()[code].dataSize, 11);
  while (list->next()) profitNames[Text(list->value(code))] = list->value(profitName);
  // Left out are 6111, 6301 and 1001, and 4103 itself. 6603 is listed although its profit account
  // 9999 does not exist; the name is then NULL.
  ASSERT_EQ(profitNames.size(), 4u);  // 6001, 6401, 6051, 6603
  EXPECT_EQ(Text(profitNames["6001"]), "本年利润");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(profitNames["6603"]));

  const char* insertPeriod =
      "insert into KJSNAB (NAB001, NAB002, NAB003, NAB004) values (:A, :B, :C, :D)";
  db_->execute(insertPeriod, {"2004", "01", "20040101", "20040131"});
  db_->execute(insertPeriod, {"2004", "02", "20040201", "20040229"});
  db_->execute(insertPeriod, {"2005", "01", "20040125", "20050131"});  // overlaps January
  // The date is passed twice, once for each end of the period. 20040128 lies in 20040101 to
  // 20040131 and also in 20040125 to 20050131, but before February's start.
  auto periods = db_->query(data::kSelectPeriodOfDate, {"20040128", "20040128"});
  std::vector<std::string> found;
  while (periods->next()) found.push_back(Text(periods->value(0)) + Text(periods->value(1)));
  // Year and month are joined, and of two periods holding the date the later one comes first.
  EXPECT_EQ(found, (std::vector<std::string>{"200501", "200401"}));
}

}  // namespace
}  // namespace dbtest
