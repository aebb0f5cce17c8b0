/*
 * Fills a ledger with one invented year, 2004: parameters, accounts, voucher types, periods,
 * monthly balances and two vouchers, all in one transaction. The balance amounts come from one
 * seeded random sequence, so moving or adding a draw changes the amounts drawn after it. Balance
 * rows are first collected in memory together with a net per month; once all are there, the bank
 * account takes up each month's difference and the rows are inserted. The tables must exist
 * already, since the code only inserts.
 */
#include "app/DemoLedger.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "data/Names.h"
#include "host/Decimal.h"
#include "host/Helpers.h"
#include "host/Transaction.h"

namespace runtime {

namespace {

// The flags are "T" and "F", except in the project column, where an empty text stands for no. A
// profitAccount that is not empty must be the code of another row of the table: 6001 points to
// 410302, 6051 to 4103.
struct Account {
  const char* code;
  const char* name;
  const char* accountClass;   // NBA007: "5" profit and loss
  int direction;              // NBA008: 1 debit-normal, -1 credit-normal
  const char* attribute;      // NBA009
  const char* adjustment;     // NBA010: the carry-forward takes "F" only
  const char* departments;    // NBA012
  const char* currency;       // NBA013
  const char* quantities;     // NBA015
  const char* customers;      // NBA017
  const char* employees;      // NBA018
  const char* suppliers;      // NBA019
  const char* project;        // NBA023
  const char* carried;        // NBA030
  const char* profitAccount;  // NBA031
};

// clang-format off
const Account kAccounts[] = {
    // Balance-sheet accounts: never carried forward.
    {"1001", "库存现金", "1", 1, "1", "F", "F", "F", "F", "F", "F", "F", "", "F", ""},
    {"1002", "银行存款", "1", 1, "1", "F", "F", "F", "F", "F", "F", "F", "", "F", ""},
    {"1122", "应收账款", "1", 1, "1", "F", "F", "F", "F", "T", "F", "F", "", "F", ""},
    {"2202", "应付账款", "2", -1, "1", "F", "F", "F", "F", "F", "F", "T", "", "F", ""},
    // Current-year profit: one keeps nothing, the other departments and currencies.
    {"4103", "本年利润", "4", -1, "1", "F", "F", "F", "F", "F", "F", "F", "", "F", ""},
    {"410302", "本年利润-分部", "4", -1, "1", "F", "T", "T", "F", "F", "F", "F", "", "F", ""},
    // Income, credit-normal.
    {"6001", "主营业务收入", "5", -1, "2", "F", "T", "F", "F", "T", "F", "F", "", "T", "410302"},
    {"6011", "主营业务收入-出口", "5", -1, "2", "F", "F", "T", "F", "T", "F", "F", "", "T", "410302"},
    {"6051", "其他业务收入", "5", -1, "2", "F", "F", "F", "F", "T", "F", "F", "", "T", "4103"},
    {"6111", "投资收益", "5", -1, "2", "F", "F", "F", "F", "F", "F", "F", "", "T", "4103"},
    {"6301", "营业外收入", "5", -1, "2", "F", "F", "F", "F", "F", "F", "F", "", "T", "4103"},
    // Expenses, debit-normal.
    {"6401", "主营业务成本", "5", 1, "2", "F", "F", "F", "T", "F", "F", "F", "T", "T", "4103"},
    {"6403", "营业税金及附加", "5", 1, "2", "F", "T", "F", "F", "F", "F", "F", "", "T", "410302"},
    {"6601", "销售费用", "5", 1, "2", "F", "T", "F", "F", "F", "T", "F", "", "T", "410302"},
    {"6602", "管理费用", "5", 1, "2", "F", "T", "F", "F", "F", "F", "T", "", "T", "4103"},
    {"6603", "财务费用", "5", 1, "2", "F", "F", "F", "F", "F", "F", "F", "", "T", "4103"},
    {"6711", "营业外支出", "5", 1, "2", "F", "F", "F", "F", "F", "F", "F", "T", "T", "4103"},
    // Profit and loss that this carry-forward leaves alone.
    {"6801", "所得税费用", "5", 1, "2", "F", "F", "F", "F", "F", "F", "F", "", "F", "4103"},
    {"6901", "以前年度损益调整", "5", -1, "2", "T", "F", "F", "F", "F", "F", "F", "", "T", "4103"},
};
// clang-format on

const std::vector<std::string> kDepartments = {"01", "02", "03"};
// Balances picks the first and third of these by position for the export sales, so reordering them
// changes which customers appear there.
const std::vector<std::string> kCustomers = {"C001", "C002", "C003", "C004"};
const std::vector<std::string> kSuppliers = {"S001", "S002"};
const std::vector<std::string> kEmployees = {"E001", "E002", "E003"};
const std::vector<std::string> kProjects = {"P001", "P002", "P003"};

// One group of balance rows: an account with fixed auxiliary codes.
struct Codes {
  // Filled by position in Balances, and all five are strings, so a swapped pair compiles
  // unnoticed. {"", "01", "C001", "", ""} is department 01 with customer C001.
  std::string employee, department, customer, supplier, project;
};

std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

std::string ThreeDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%03d", value);
  return buffer;
}

// `month` must lie between 1 and 12, as it indexes the table of days. For February 2004, a leap
// year, the text is 20040229.
std::string LastDay(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return std::to_string(year) + TwoDigits(month) +
         TwoDigits(days[month - 1] + (month == 2 && leap ? 1 : 0));
}

class DemoWriter {
 public:
  explicit DemoWriter(host::Gateway& gateway) : gateway_(gateway) {}

  void Parameters() {
    // These go to node 7 as texts, numbers included. The ID under node 1 is the user that commands
    // fall back on when --user is not given.
    const char* ledger[][2] = {{"CFA002", "2004"}, {"CFA003", "12"}, {"CFA005", "T"},
                               {"CFA008", "F"},    {"CFA020", "F"},  {"CAA003", "/"},
                               {"CAA004", "RMB"},  {"CAA011", "2"},  {"CAA015", "4"}};
    for (const auto& [key, value] : ledger) Parameter(7, key, value);
    Parameter(7, data::kCompanyName, "演示有限公司");
    Parameter(1, "ID", "admin");
  }

  void Accounts() {
    for (const Account& a : kAccounts) {
      gateway_.execute(
          "insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA012, NBA013,"
          " NBA015, NBA017, NBA018, NBA019, NBA023, NBA030, NBA031) values (:NBA001, :NBA004,"
          " :NBA007, :NBA008, :NBA009, :NBA010, :NBA012, :NBA013, :NBA015, :NBA017, :NBA018,"
          " :NBA019, :NBA023, :NBA030, :NBA031)",
          {a.code, a.name, a.accountClass, a.direction, a.attribute, a.adjustment, a.departments,
           a.currency, a.quantities, a.customers, a.employees, a.suppliers, a.project, a.carried,
           a.profitAccount});
    }
  }

  void VoucherTypes() {
    // Only type 01 has the default flag "T", and it is the type that Voucher writes.
    const char* types[][5] = {{"01", "记账凭证", "2", "", "T"},
                              {"02", "转账凭证", "4", "ZZ", "F"},
                              {"03", "手工凭证", "7", "", "F"}};
    for (const auto& [code, name, mode, prefix, isDefault] : types) {
      gateway_.execute(
          "insert into KJSNUA (NUA001, NUA002, NUA006, NUA007, NUA016)"
          " values (:NUA001, :NUA002, :NUA006, :NUA007, :NUA016)",
          {code, name, mode, prefix, isDefault});
    }
  }

  void Periods() {
    for (int month = 1; month <= 12; ++month) {
      // For month 2 the row is 2004, 02, 20040201, 20040229; the periods follow each other without
      // gap or overlap.
      gateway_.execute(
          "insert into KJSNAB (NAB001, NAB002, NAB003, NAB004)"
          " values (:NAB001, :NAB002, :NAB003, :NAB004)",
          {std::string("2004"), TwoDigits(month), "2004" + TwoDigits(month) + "01",
           LastDay(2004, month)});
    }
  }

  // The codes given here follow the flags in kAccounts: 6601 has departments and employees, so its
  // rows carry both. WriteBalances must stay last, as it needs the net of the complete set of
  // rows.
  void Balances() {
    // Income: credits every month, with an occasional return on the debit side.
    for (const auto& department : kDepartments)
      for (const auto& customer : kCustomers)
        Local("6001", {"", department, customer, "", ""}, -1, 800000, 2400000);
    for (const auto& customer : {kCustomers[0], kCustomers[2]}) Export(customer);
    for (const auto& customer : kCustomers)
      Local("6051", {"", "", customer, "", ""}, -1, 20000, 90000);
    Local("6111", {}, -1, 50000, 300000);
    Local("6301", {}, -1, 1000, 40000);
    // Expenses: debits every month, with an occasional reversal on the credit side.
    for (const auto& project : kProjects) Cost(project);
    for (const auto& department : kDepartments)
      Local("6403", {"", department, "", "", ""}, 1, 30000, 120000);
    for (const auto& department : kDepartments)
      for (const auto& employee : kEmployees)
        Local("6601", {employee, department, "", "", ""}, 1, 40000, 260000);
    for (const auto& department : kDepartments)
      for (const auto& supplier : kSuppliers)
        Local("6602", {"", department, "", supplier, ""}, 1, 60000, 380000);
    Local("6603", {}, 1, 5000, 45000);
    for (const auto& project : {kProjects[0], kProjects[1]})
      Local("6711", {"", "", "", "", project}, 1, 0, 30000);
    // Balances the carry-forward must not read.
    Local("6801", {}, 1, 100000, 400000);
    // 6901 has the carried flag "T" but also the adjustment flag "T", where the carry-forward
    // takes "F" only; 6801 is kept out by its carried flag "F".
    Local("6901", {}, -1, 0, 50000);
    Local("1001", {}, 1, 100000, 500000);
    // One bank row for each month, with ordinary amounts at first. Without these rows the month's
    // difference would have no row to go to; with a second set it would be added twice.
    Local(kBank, {}, 1, 1000000, 9000000);
    for (const auto& customer : kCustomers)
      Local("1122", {"", "", customer, "", ""}, 1, 100000, 900000);
    for (const auto& supplier : kSuppliers)
      Local("2202", {"", "", "", supplier, ""}, -1, 100000, 700000);
    WriteBalances();
  }

  void PostedVouchers() {
    // 1250000 cents are 12500.00: debit 1002, credit 1122 for customer C001. The monthly balances
    // are drawn on their own and do not change with these vouchers.
    Voucher("20041200000001", "20041203", 1250000,
            {{"1002", 1, "", "", "", 1250000}, {"1122", -1, "", "C001", "", 1250000}});
    Voucher("20041200000002", "20041215", 86000,
            {{"6602", 1, "03", "", "S001", 86000}, {"1001", -1, "", "", "", 86000}});
  }

 private:
  struct Line {
    const char* account;
    // 1 for debit, -1 for credit; the cents stay positive on both sides.
    int direction;
    const char* department;
    const char* customer;
    const char* supplier;
    std::int64_t cents;
  };

  void Parameter(int node, const char* key, const char* value) {
    gateway_.execute("insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (:PNODE, :PKEY, :PVALUE)",
                     {node, std::string(key), std::string(value)});
  }

  // Amounts in cents between `low` and `high`, from a fixed sequence.
  std::int64_t Cents(std::int64_t low, std::int64_t high) {
    // Cents(20, 400) takes the remainder by 381, which is 0 to 380, and so gives 20 to 400, both
    // ends included. `high` must not be below `low`, and the span must fit in 32 bits. A library
    // distribution could give other amounts on another platform, as the standard does not fix its
    // method.
    return low + static_cast<std::int64_t>(random_() % static_cast<std::uint32_t>(high - low + 1));
  }

  static double Money(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }

  // One balance row, kept until WriteBalances.
  struct BalanceRow {
    std::string account;
    int month;
    std::string currency;
    Codes codes;
    // Each pair goes to two columns of KJSNFA: local to NFA011 and NFA012, foreign to NFA015 and
    // NFA016, quantity to NFA017 and NFA018.
    double localDebit, localCredit, foreignDebit, foreignCredit, quantityDebit, quantityCredit;
  };

  void Row(const std::string& account, int month, const std::string& currency, const Codes& c,
           double localDebit, double localCredit, double foreignDebit, double foreignCredit,
           double quantityDebit, double quantityCredit) {
    rows_.push_back({account, month, currency, c, localDebit, localCredit, foreignDebit,
                     foreignCredit, quantityDebit, quantityCredit});
    // A row put straight into rows_ would be missing from this net and leave the month unbalanced.
    // Adding in Decimal keeps binary fractions from piling up small errors over many rows.
    net_[month] += host::Decimal::FromDouble(localDebit) - host::Decimal::FromDouble(localCredit);
  }

  // The bank takes the other side of each month's entries, so that the books balance: every
  // trial balance of the demo has equal debits and credits.
  void WriteBalances() {
    for (BalanceRow& row : rows_) {
      if (row.account == kBank) {
        // The net takes in the bank's own drawn amounts too. With debits 500.00 above credits,
        // 500.00 is added to the bank's credit; with a negative net its size is added to the
        // debit; at zero nothing changes.
        const host::Decimal net = net_[row.month];
        double& side = net.Sign() > 0 ? row.localCredit : row.localDebit;
        side = (host::Decimal::FromDouble(side) + net.Abs()).ToDouble();
        // The bank's rows are in RMB, so the foreign amounts equal the local ones and have to
        // follow the change just made.
        row.foreignDebit = row.localDebit;
        row.foreignCredit = row.localCredit;
      }
      gateway_.execute(
          "insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008,"
          " NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values (:NFA001, :NFA002,"
          " :NFA003, :NFA004, :NFA005, :NFA006, :NFA007, :NFA008, :NFA009, :NFA011, :NFA012,"
          " :NFA015, :NFA016, :NFA017, :NFA018)",
          {row.account, std::string("2004"), TwoDigits(row.month), row.currency, row.codes.employee,
           row.codes.department, row.codes.customer, row.codes.supplier, row.codes.project,
           row.localDebit, row.localCredit, row.foreignDebit, row.foreignCredit, row.quantityDebit,
           row.quantityCredit});
    }
  }

  // A local-currency account: its normal side every month, the other side now and then.
  void Local(const std::string& account, const Codes& codes, int side, std::int64_t low,
             std::int64_t high) {
    for (int month = 1; month <= 12; ++month) {
      const double normal = Money(Cents(low, high));
      // About one month in six has something on the other side, at most a quarter of `low` plus
      // 1.00: for 6001, where `low` is 8000.00, up to 2001.00. The second draw happens only in
      // those months, which shifts the sequence from there on.
      const double other = random_() % 6 == 0 ? Money(Cents(0, low / 4 + 100)) : 0.0;
      const double debit = side == 1 ? normal : other;
      const double credit = side == 1 ? other : normal;
      Row(account, month, "RMB", codes, debit, credit, debit, credit, 0, 0);
    }
  }

  // Export sales in US dollars at a rate near 6.8.
  void Export(const std::string& customer) {
    for (int month = 1; month <= 12; ++month) {
      const std::int64_t dollars = Cents(500000, 2000000);
      // Cents serves as a plain whole-number draw here: 0 to 400 ten-thousandths, so the rate lies
      // between 6.80 and 6.84. Sales of 10000.00 dollars at 6.82 come to 68200.00 in local
      // currency.
      const double rate = 6.8 + static_cast<double>(Cents(0, 400)) / 10000.0;
      const double local = host::FourOutFiveIn(Money(dollars) * rate, 2);
      Row("6011", month, "USD", {"", "", customer, "", ""}, 0, local, 0, Money(dollars), 0, 0);
    }
  }

  // Cost of sales by project, with the quantities sold.
  void Cost(const std::string& project) {
    for (int month = 1; month <= 12; ++month) {
      const std::int64_t units = Cents(20, 400);
      const std::int64_t unitCents = Cents(8000, 12000);
      // 100 units at 10000 cents give 1000000 cents, or 10000.00. Multiplying whole numbers keeps
      // the amount exact to the cent until it becomes a double.
      const double amount = Money(units * unitCents);
      Row("6401", month, "RMB", {"", "", "", "", project}, amount, 0, amount, 0,
          static_cast<double>(units), 0);
    }
  }

  // The caller must pass lines whose debits and credits each come to `totalCents`, since no sum is
  // taken here. The head gets the total twice, in NDA007 and NDA008.
  void Voucher(const std::string& number, const std::string& date, std::int64_t totalCents,
               const std::vector<Line>& lines) {
    gateway_.execute(
        "insert into KJSNDA (NDA001, NDA002, NDA003, NDA004, NDA007, NDA008, NDA009, NDA011,"
        " NDA015) values (:NDA001, :NDA002, :NDA003, :NDA004, :NDA007, :NDA008, :NDA009,"
        " :NDA011, :NDA015)",
        {std::string("01"), number, date, 0, Money(totalCents), Money(totalCents),
         std::string("admin"), std::string("T"), std::string("R")});
    int lineNo = 1;
    for (const Line& line : lines) {
      // Type 01 and the number repeat those of the head and tie the line to it. The summary
      // differs from the carry-forward's own, so a search for carry-forward vouchers by summary
      // passes these over.
      gateway_.execute(
          "insert into KJSNDB (NDB001, NDB002, NDB003, NDB004, NDB005, NDB006, NDB007, NDB008,"
          " NDB009, NDB010, NDB011, NDB012, NDB013, NDB014, NDB015, NDB016, NDB019, NDB020,"
          " NDB027) values (:NDB001, :NDB002, :NDB003, :NDB004, :NDB005, :NDB006, :NDB007,"
          " :NDB008, :NDB009, :NDB010, :NDB011, :NDB012, :NDB013, :NDB014, :NDB015, :NDB016,"
          " :NDB019, :NDB020, :NDB027)",
          {std::string("01"), number, ThreeDigits(lineNo++), std::string("日常业务"),
           std::string(line.account), line.direction, std::string("RMB"), 1, Money(line.cents),
           Money(line.cents), std::string(line.department), std::string(line.customer),
           std::string(line.supplier), 0, 0, std::string(), std::string("F"), std::string("R"),
           std::string()});
    }
  }

  static constexpr const char* kBank = "1002";

  host::Gateway& gateway_;
  std::vector<BalanceRow> rows_;
  std::map<int, host::Decimal> net_;    // debits less credits of each month
  std::minstd_rand random_{20041231u};  // the sequence is fixed by the standard
};

}  // namespace

void FillDemoLedger(host::Gateway& gateway) {
  // One transaction spans all the steps: an exception in one of them leaves before Commit, so a
  // half-filled ledger is not committed.
  host::Transaction transaction(gateway);
  DemoWriter writer(gateway);
  writer.Parameters();
  writer.Accounts();
  writer.VoucherTypes();
  writer.Periods();
  writer.Balances();
  writer.PostedVouchers();
  transaction.Commit();
}

}  // namespace runtime
