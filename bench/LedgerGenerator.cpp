#include "LedgerGenerator.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "SqliteHandle.h"
#include "data/Names.h"
#include "sql/SqliteLedger.h"

namespace bench {

namespace {

// Shares of a year's rows: the carried-forward profit and loss accounts, other profit and
// loss accounts, and the balance sheet take the rest.
constexpr double kCarriedShare = 0.60;
constexpr double kOtherProfitShare = 0.05;

// Sizes of the auxiliary-code lists.
constexpr int kDepartments = 40;
constexpr int kEmployees = 600;
constexpr int kCustomers = 8000;
constexpr int kSuppliers = 2000;
constexpr int kProjects = 300;

struct Account {
  std::string code;
  std::string name;
  std::string accountClass;  // NBA007
  int direction = 1;         // NBA008
  std::string nba010 = "F";
  bool departments = false, currency = false, quantities = false, customers = false,
       employees = false, suppliers = false, project = false;
  std::string carried = "F";  // NBA030
  std::string profitAccount;  // NBA031
};

// One account group: the account with its currency and auxiliary codes.
struct Group {
  const Account* account;
  bool foreign;
  std::string employee, department, customer, supplier, project;
};

Account MakeAccount(std::string code, std::string name, std::string accountClass, int direction) {
  Account a;
  a.code = std::move(code);
  a.name = std::move(name);
  a.accountClass = std::move(accountClass);
  a.direction = direction;
  return a;
}

std::string Flag(bool on) { return on ? "T" : "F"; }

std::string Numbered(const char* prefix, int width, std::uint64_t n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%0*llu", prefix, width,
                static_cast<unsigned long long>(n));
  return buffer;
}

std::string TwoDigits(int value) { return Numbered("", 2, static_cast<std::uint64_t>(value)); }

// Binds texts and numbers by position; the texts live until the statement is stepped.
class Row {
 public:
  explicit Row(sqlite3_stmt* stmt) : stmt_(stmt) {}
  Row& Text(const std::string& text) {
    sqlite3_bind_text(stmt_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
  }
  Row& Int(int value) {
    sqlite3_bind_int(stmt_, ++index_, value);
    return *this;
  }
  Row& Real(double value) {
    sqlite3_bind_double(stmt_, ++index_, value);
    return *this;
  }

 private:
  sqlite3_stmt* stmt_;
  int index_ = 0;
};

class Generator {
 public:
  Generator(Sqlite& db, const LedgerShape& shape) : db_(db), shape_(shape), random_(shape.seed) {}

  LedgerSummary Run() {
    Chart();
    Parameters();
    VoucherTypes();
    Periods();
    // The rows are drawn group by group, but a ledger receives a period's rows when that
    // period is posted, so that they lie together in its table: they are staged first and
    // then written period by period.
    db_.Exec("CREATE TEMP TABLE STAGED AS SELECT * FROM KJSNFA WHERE 0");
    sqlite3_stmt* insert = db_.Prepare(
        "insert into STAGED (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008,"
        " NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert_ = insert;
    for (int back = shape_.years - 1; back >= 0; --back) Year(shape_.closedYear - back);
    sqlite3_finalize(insert);
    db_.Exec("INSERT INTO KJSNFA SELECT * FROM STAGED ORDER BY NFA002, NFA003, rowid");
    db_.Exec("DROP TABLE STAGED");
    summary_.accounts = static_cast<int>(accounts_.size());
    return summary_;
  }

 private:
  std::uint64_t Next() { return random_(); }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

  Account& Add(Account account) {
    accounts_.push_back(std::move(account));
    return accounts_.back();
  }

  void Chart() {
    accounts_.reserve(400);
    // Balance sheet.
    Add(MakeAccount("1001", "库存现金", "1", 1));
    Add(MakeAccount("1002", "银行存款", "1", 1)).currency = true;
    Add(MakeAccount("1122", "应收账款", "1", 1)).customers = true;
    Account& stock = Add(MakeAccount("1405", "库存商品", "1", 1));
    stock.quantities = stock.project = true;
    Add(MakeAccount("2202", "应付账款", "2", -1)).suppliers = true;
    Account& payroll = Add(MakeAccount("2211", "应付职工薪酬", "2", -1));
    payroll.employees = payroll.departments = true;
    // Current-year profit: one keeps nothing, one departments, currencies and quantities, one
    // customers, employees and projects.
    Add(MakeAccount("4103", "本年利润", "4", -1));
    Account& byDepartment = Add(MakeAccount("410302", "本年利润-分部", "4", -1));
    byDepartment.departments = byDepartment.currency = byDepartment.quantities = true;
    Account& byCustomer = Add(MakeAccount("410303", "本年利润-客户", "4", -1));
    byCustomer.customers = byCustomer.employees = byCustomer.project = true;
    balanceSheet_ = accounts_.size();

    // Carried forward: income (credit-normal) and expenses (debit-normal).
    const char* incomes[] = {"6001", "6011", "6051", "6111", "6301"};
    const char* expenses[] = {"6401", "6403", "6601", "6602", "6603", "6711"};
    for (int i = 0; i < 130; ++i) {
      Account a =
          MakeAccount(Numbered(incomes[i % 5], 3, i / 5 + 1), "收入" + std::to_string(i), "5", -1);
      a.departments = Chance(50);
      a.customers = Chance(70);
      a.currency = Chance(15);
      a.quantities = Chance(20);
      a.project = Chance(10);
      a.carried = "T";
      a.profitAccount = a.customers && Chance(50) ? "410303" : Chance(50) ? "410302" : "4103";
      Add(a);
    }
    for (int i = 0; i < 170; ++i) {
      Account a =
          MakeAccount(Numbered(expenses[i % 6], 3, i / 6 + 1), "费用" + std::to_string(i), "5", 1);
      a.departments = Chance(70);
      a.employees = Chance(30);
      a.suppliers = Chance(25);
      a.project = Chance(20);
      a.quantities = Chance(15);
      a.carried = "T";
      a.profitAccount = a.departments && Chance(60) ? "410302" : Chance(30) ? "410303" : "4103";
      Add(a);
    }
    // Carried to the profit account without auxiliary items; one whose profit account is
    // missing from the chart would stop the carry-forward before it writes anything.
    Account other = MakeAccount("6799001", "费用-其他", "5", 1);
    other.carried = "T";
    other.profitAccount = "4103";
    other.departments = true;
    Add(other);
    carriedEnd_ = accounts_.size();

    // Profit and loss that the carry-forward leaves alone.
    for (int i = 0; i < 10; ++i) {
      Account a = MakeAccount(Numbered("6801", 3, i + 1), "所得税" + std::to_string(i), "5", 1);
      a.departments = true;
      a.profitAccount = "4103";
      Add(a);
    }
    for (int i = 0; i < 5; ++i) {
      Account a = MakeAccount(Numbered("6901", 3, i + 1), "调整" + std::to_string(i), "5", -1);
      a.nba010 = "T";
      a.carried = "T";
      a.customers = true;
      a.profitAccount = "4103";
      Add(a);
    }

    sqlite3_stmt* insert = db_.Prepare(
        "insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA012, NBA013,"
        " NBA015, NBA017, NBA018, NBA019, NBA023, NBA030, NBA031)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Account& a : accounts_) {
      const std::string nba009 = a.accountClass == "5" ? "2" : "1";
      const std::array<std::string, 9> flags = {
          a.nba010,           Flag(a.departments), Flag(a.currency),
          Flag(a.quantities), Flag(a.customers),   Flag(a.employees),
          Flag(a.suppliers),  Flag(a.project),     a.carried};
      Row(insert)
          .Text(a.code)
          .Text(a.name)
          .Text(a.accountClass)
          .Int(a.direction)
          .Text(nba009)
          .Text(flags[0])
          .Text(flags[1])
          .Text(flags[2])
          .Text(flags[3])
          .Text(flags[4])
          .Text(flags[5])
          .Text(flags[6])
          .Text(flags[7])
          .Text(flags[8])
          .Text(a.profitAccount);
      db_.Step(insert);
    }
    sqlite3_finalize(insert);
  }

  void Parameters() {
    const std::string year = std::to_string(shape_.closedYear);
    sqlite3_stmt* insert =
        db_.Prepare("insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (?, ?, ?)");
    const std::vector<std::array<std::string, 3>> parameters = {
        {"7", "CFA002", year}, {"7", "CFA003", "12"}, {"7", "CFA005", "T"},   {"7", "CFA008", "F"},
        {"7", "CFA020", "F"},  {"7", "CAA003", "/"},  {"7", "CAA004", "RMB"}, {"7", "CAA011", "2"},
        {"7", "CAA015", "4"},  {"1", "ID", "admin"}};
    for (const auto& [node, key, value] : parameters) {
      Row(insert).Int(std::stoi(node)).Text(key).Text(value);
      db_.Step(insert);
    }
    sqlite3_finalize(insert);
  }

  void VoucherTypes() {
    sqlite3_stmt* insert = db_.Prepare(
        "insert into KJSNUA (NUA001, NUA002, NUA006, NUA007, NUA016) values (?, ?, ?, ?, ?)");
    const std::vector<std::array<std::string, 5>> types = {{"01", "记账凭证", "2", "", "T"},
                                                           {"02", "转账凭证", "4", "ZZ", "F"},
                                                           {"03", "手工凭证", "7", "", "F"}};
    for (const auto& [code, name, mode, prefix, isDefault] : types) {
      Row(insert).Text(code).Text(name).Text(mode).Text(prefix).Text(isDefault);
      db_.Step(insert);
    }
    sqlite3_finalize(insert);
  }

  void Periods() {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    sqlite3_stmt* insert =
        db_.Prepare("insert into KJSNAB (NAB001, NAB002, NAB003, NAB004) values (?, ?, ?, ?)");
    for (int year = shape_.closedYear - shape_.years + 1; year <= shape_.closedYear; ++year) {
      const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
      for (int month = 1; month <= 12; ++month) {
        const std::string y = std::to_string(year), m = TwoDigits(month);
        const std::string first = y + m + "01";
        const std::string last = y + m + TwoDigits(days[month - 1] + (month == 2 && leap ? 1 : 0));
        Row(insert).Text(y).Text(m).Text(first).Text(last);
        db_.Step(insert);
      }
    }
    sqlite3_finalize(insert);
  }

  // A group not used yet this year, of an account in [first, last).
  Group NewGroup(std::size_t first, std::size_t last) {
    for (int attempt = 0; attempt < 100000; ++attempt) {
      const Account& account =
          accounts_[first + static_cast<std::size_t>(Below(static_cast<int>(last - first)))];
      Group g{&account, account.currency && Chance(30), "", "", "", "", ""};
      if (account.employees) g.employee = Numbered("E", 4, Below(kEmployees) + 1);
      if (account.departments) g.department = Numbered("D", 2, Below(kDepartments) + 1);
      if (account.customers) g.customer = Numbered("C", 6, Below(kCustomers) + 1);
      if (account.suppliers) g.supplier = Numbered("S", 5, Below(kSuppliers) + 1);
      if (account.project) g.project = Numbered("P", 4, Below(kProjects) + 1);
      std::string key = account.code + (g.foreign ? "U" : "R") + g.employee + "|" + g.department +
                        "|" + g.customer + "|" + g.supplier + "|" + g.project;
      if (used_.insert(std::move(key)).second) return g;
    }
    throw std::runtime_error("the chart of accounts has no group left for so many rows");
  }

  // `count` distinct periods of the year, in order.
  std::vector<int> Months(int count) {
    std::vector<int> months = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < count; ++i) std::swap(months[i], months[i + Below(12 - i)]);
    months.resize(count);
    std::sort(months.begin(), months.end());
    return months;
  }

  // One row of a group: amounts in cents, local and in the row's currency, and a quantity.
  struct Entry {
    std::int64_t debit = 0, credit = 0, foreignDebit = 0, foreignCredit = 0;
    double quantityDebit = 0, quantityCredit = 0;
  };

  // `most` cents at most in the row's currency.
  Entry Movement(const Group& g, std::uint64_t most = 5000000) {
    Entry e;
    const std::int64_t foreign = 100 + static_cast<std::int64_t>(Next() % most);
    // Local amount of a foreign-currency row at a rate near 6.8.
    const std::int64_t local =
        g.foreign ? (foreign * (68000 + Below(400)) + 5000) / 10000 : foreign;
    const std::int64_t back = Chance(10) ? local / (2 + Below(20)) : 0;
    const std::int64_t foreignBack =
        g.foreign ? back * foreign / std::max<std::int64_t>(local, 1) : back;
    const double quantity = g.account->quantities ? (1 + Below(500)) + (Chance(20) ? 0.5 : 0) : 0;
    if (g.account->direction == 1) {
      e = {local, back, foreign, foreignBack, quantity, 0};
    } else {
      e = {back, local, foreignBack, foreign, 0, quantity};
    }
    return e;
  }

  void Write(const Group& g, const std::string& year, int month, const Entry& e) {
    const std::string period = TwoDigits(month);
    const std::string currency = g.foreign ? "USD" : "RMB";
    Row(insert_)
        .Text(g.account->code)
        .Text(year)
        .Text(period)
        .Text(currency)
        .Text(g.employee)
        .Text(g.department)
        .Text(g.customer)
        .Text(g.supplier)
        .Text(g.project)
        .Real(static_cast<double>(e.debit) / 100.0)
        .Real(static_cast<double>(e.credit) / 100.0)
        .Real(static_cast<double>(e.foreignDebit) / 100.0)
        .Real(static_cast<double>(e.foreignCredit) / 100.0)
        .Real(e.quantityDebit)
        .Real(e.quantityCredit);
    db_.Step(insert_);
    ++summary_.rows;
  }

  // A group whose local balance over the year is not zero.
  std::int64_t BalanceGroup(const Group& g, const std::string& year, int months) {
    std::int64_t net = 0;
    const std::vector<int> list = Months(months);
    for (std::size_t i = 0; i < list.size(); ++i) {
      Entry e = Movement(g);
      net += e.debit - e.credit;
      if (i + 1 == list.size() && net == 0) {
        // The reversals cancelled the movements: leave one cent.
        (g.account->direction == 1 ? e.debit : e.credit) += 1;
      }
      Write(g, year, list[i], e);
    }
    return static_cast<std::int64_t>(list.size());
  }

  // A group that is cleared within the year: its local balance sums to exactly zero, while
  // now and then a foreign-currency or quantity balance is left.
  std::int64_t ClearedGroup(const Group& g, const std::string& year, int months) {
    const std::vector<int> list = Months(months);
    Entry total;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
      const Entry e = Movement(g);
      total.debit += e.debit - e.credit;
      total.foreignDebit += e.foreignDebit - e.foreignCredit;
      total.quantityDebit += e.quantityDebit - e.quantityCredit;
      Write(g, year, list[i], e);
    }
    Entry clear;
    (total.debit > 0 ? clear.credit : clear.debit) = std::llabs(total.debit);
    const bool residue = Chance(25);
    const std::int64_t foreign = std::llabs(total.foreignDebit) - (residue ? 1 : 0);
    (total.foreignDebit > 0 ? clear.foreignCredit : clear.foreignDebit) = foreign;
    (total.quantityDebit > 0 ? clear.quantityCredit : clear.quantityDebit) =
        std::abs(total.quantityDebit);
    Write(g, year, list.back(), clear);
    return static_cast<std::int64_t>(list.size());
  }

  // A group of `rows` rows spread over the periods of the year, several in each, whose local
  // balance over the year is not zero. The rows are small, so that the balances of a voucher's
  // groups add up to a total that NUMERIC(14,4) holds.
  void ManyRowsGroup(const Group& g, const std::string& year, std::int64_t rows) {
    std::int64_t net = 0;
    const std::uint64_t most = std::max<std::uint64_t>(
        100, 1000000000 / static_cast<std::uint64_t>(rows * data::kMaxBalanceRows));
    for (std::int64_t r = 0; r < rows; ++r) {
      Entry e = Movement(g, most);
      net += e.debit - e.credit;
      if (r + 1 == rows && net == 0) (g.account->direction == 1 ? e.debit : e.credit) += 1;
      Write(g, year, static_cast<int>(1 + r * 12 / rows), e);
    }
  }

  void Year(int yearNumber) {
    // Each year draws from a sequence of its own: the closed year is the same whatever the
    // years before it.
    random_.seed(shape_.seed * 1000003u + static_cast<std::uint64_t>(yearNumber));
    used_.clear();
    const std::string year = std::to_string(yearNumber);
    const bool closed = yearNumber == shape_.closedYear;
    const std::int64_t budget = shape_.rowsPerYear;
    const std::int64_t before = summary_.rows;
    auto left = [&](std::int64_t share) { return share - (summary_.rows - before); };

    // The groups with a balance come first, a few periods each, so that small ledgers hold
    // all of them.
    const std::int64_t balances = std::min<std::int64_t>(shape_.balanceRows, budget);
    std::int64_t groups = 0;
    if (shape_.fewGroups) {
      for (std::int64_t i = 0; i < balances; ++i, ++groups) {
        const std::int64_t rows = budget / balances + (i < budget % balances ? 1 : 0);
        ManyRowsGroup(NewGroup(balanceSheet_, carriedEnd_), year, rows);
      }
      if (closed) {
        summary_.closedYearRows = summary_.rows - before;
        summary_.groups = groups;
      }
      return;
    }
    for (std::int64_t i = 0; i < balances; ++i, ++groups) {
      const std::int64_t room = budget - (summary_.rows - before) - (balances - i - 1);
      const int months = static_cast<int>(std::min<std::int64_t>(1 + Below(12), room));
      BalanceGroup(NewGroup(balanceSheet_, carriedEnd_), year, months);
    }
    const std::int64_t carried = static_cast<std::int64_t>(budget * kCarriedShare);
    while (left(carried) >= 2) {
      const int months = static_cast<int>(std::min<std::int64_t>(2 + Below(11), left(carried)));
      ClearedGroup(NewGroup(balanceSheet_, carriedEnd_), year, months);
      ++groups;
    }
    const std::int64_t otherProfit =
        carried + static_cast<std::int64_t>(budget * kOtherProfitShare);
    while (left(otherProfit) >= 1) {
      const int months = static_cast<int>(std::min<std::int64_t>(1 + Below(12), left(otherProfit)));
      BalanceGroup(NewGroup(carriedEnd_, accounts_.size()), year, months);
      ++groups;
    }
    while (left(budget) >= 1) {
      const int months = static_cast<int>(std::min<std::int64_t>(1 + Below(12), left(budget)));
      BalanceGroup(NewGroup(0, balanceSheet_), year, months);
      ++groups;
    }
    if (closed) {
      summary_.closedYearRows = summary_.rows - before;
      summary_.groups = groups;
    }
  }

  Sqlite& db_;
  LedgerShape shape_;
  std::mt19937_64 random_;
  std::vector<Account> accounts_;
  std::size_t balanceSheet_ = 0;  // accounts before this index are the balance sheet's
  std::size_t carriedEnd_ = 0;    // [balanceSheet_, carriedEnd_) are carried forward
  std::unordered_set<std::string> used_;
  sqlite3_stmt* insert_ = nullptr;
  LedgerSummary summary_;
};

}  // namespace

std::string TransferDate(const LedgerShape& shape) {
  return std::to_string(shape.closedYear) + "1231";
}

LedgerSummary GenerateLedger(const std::string& path, const LedgerShape& shape, bool force) {
  if (shape.rowsPerYear < 1 || shape.years < 1 || shape.balanceRows < 0)
    throw std::runtime_error("a ledger needs at least one row and one year");
  if (shape.fewGroups && shape.balanceRows < 1)
    throw std::runtime_error("a ledger of few groups needs at least one balance row");
  sqldb::CreateSqliteLedger(path, force);
  Sqlite db(path);
  // A bulk load: no journal to speak of, the balance indexes built once at the end.
  db.Exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144");
  std::vector<std::string> indexes;
  {
    sqlite3_stmt* list = db.Prepare(
        "select name, sql from sqlite_master where type = 'index' and tbl_name = 'KJSNFA'"
        " and sql is not null");
    std::vector<std::string> names;
    while (sqlite3_step(list) == SQLITE_ROW) {
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
      indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
    }
    sqlite3_finalize(list);
    for (const auto& name : names) db.Exec("DROP INDEX \"" + name + "\"");
  }
  db.Exec("BEGIN");
  LedgerSummary summary = Generator(db, shape).Run();
  for (const auto& sql : indexes) db.Exec(sql);
  db.Exec("COMMIT");
  db.Exec("PRAGMA journal_mode=WAL");
  return summary;
}

}  // namespace bench
