/*
 * Makes a throwaway ledger for a test, fills it, reads it back and checks posted vouchers.
 * LedgerFixture owns the folder and one connection, which its Add methods write through and its
 * Dump, Header and Lines read through. LedgerSession opens another connection to the same path for
 * the code under test, and its wrap argument is where a FailingGateway can be put in between. The
 * fixture must outlive the session, because its destructor removes the folder.
 */
#include "support/LedgerFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "data/SchemaSqlServer.h"
#include "host/Errors.h"
#include "runtime/VoucherPrinter.h"
#include "sql/SqliteGateway.h"
#include "sql/SqliteLedger.h"
#include "support/OdbcBackend.h"

namespace testsupport {

namespace {

// NULL becomes empty text here, so callers that must tell the two apart use DumpValue. Reals take
// their shortest exact form: 2.5 gives "2.5" and 2.0 gives "2".
std::string Text(const host::DbValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  if (const auto* real = std::get_if<double>(&value)) {
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, *real).ptr;
    return std::string(buffer, end);
  }
  return {};
}

// Accepts numbers that arrive as text. NULL and empty text count as 0, while text that does not
// start with a number makes std::stod throw.
double Number(const host::DbValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return static_cast<double>(*whole);
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* text = std::get_if<std::string>(&value))
    return text->empty() ? 0 : std::stod(*text);
  return 0;
}

// A value of a dump: NULL apart from the empty text, texts quoted, numbers as read.
std::string DumpValue(const host::DbValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return "NULL";
  if (const auto* text = std::get_if<std::string>(&value)) return "'" + *text + "'";
  return Text(value);
}

// mkdtemp replaces the X characters in place, so the string must be writable and holds the real
// path afterwards. An empty TMPDIR counts as unset.
std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/volda-ledger-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw host::HostError("Cannot make a temporary folder");
  return pattern;
}

}  // namespace

// path_ is built from dir_, which works because dir_ is declared first in the class. The ledger
// file has to exist before a gateway is opened on it.
LedgerFixture::LedgerFixture(Contents contents) : dir_(MakeTempDir()), path_(dir_ + "/ledger.db") {
  sqldb::CreateSqliteLedger(path_, false);
  // On the server, the test's own connection is one to its copy of the ledger.
  db_ = UsePostgresBackend() ? OpenLedgerGateway(path_) : sqldb::OpenSqliteGateway(path_);
  // Tests that ask for tables only get no parameters and no voucher type from here and must add
  // what they need.
  if (contents == Contents::kTablesOnly) return;
  const std::vector<std::pair<std::string, std::string>> ledger = {
      {"CFA002", "2004"}, {"CFA003", "01"},  {"CFA005", "T"}, {"CFA008", "F"}, {"CFA020", "F"},
      {"CAA003", "/"},    {"CAA004", "RMB"}, {"CAA011", "2"}, {"CAA015", "4"}};
  for (const auto& [key, value] : ledger) SetParameter(7, key, value);
  SetParameter(1, "ID", "U01");
  AddVoucherType("02", "转账凭证", "2", "", true);
}

LedgerFixture::~LedgerFixture() {
  // The connection is closed first, so that nothing of the fixture's still uses the ledger when
  // its server copy and its folder go.
  db_.reset();
  ForgetServerLedger(path_);
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void LedgerFixture::Exec(const std::string& sql, const host::ParamRow& params) {
  db_->execute(sql, params);
}

// Collects lines until one ends in a semicolon, ignoring trailing blanks, then runs them as one
// statement. A semicolon in the middle of a line does not split: "a; b;" reaches the gateway as
// the single statement "a; b". Comment lines are recognised only when the dashes are in the first
// column.
void LedgerFixture::ExecScript(const std::string& script) {
  std::istringstream lines(script);
  std::string line, statement;
  while (std::getline(lines, line)) {
    if (line.rfind("--", 0) == 0) continue;
    statement += line + "\n";
    const std::size_t end = line.find_last_not_of(" \t\r");
    if (end != std::string::npos && line[end] == ';') {
      // Cuts from the last semicolon to the end, which also drops the line break added above.
      statement.erase(statement.find_last_of(';'));
      Exec(statement);
      statement.clear();
    }
  }
  // A last statement without a semicolon still runs, but leftover blank lines do not.
  if (statement.find_first_not_of(" \t\r\n") != std::string::npos) Exec(statement);
}

// Deleting first leaves one row for the node and key whether or not one was there, so a test can
// override a standard parameter by setting it again.
void LedgerFixture::SetParameter(int node, const std::string& key, const std::string& value) {
  Exec("delete from HOSTPARAM where PNODE = :PNODE and PKEY = :PKEY", {node, key});
  Exec("insert into HOSTPARAM (PNODE, PKEY, PVALUE) values (:PNODE, :PKEY, :PVALUE)",
       {node, key, value});
}

// The values are matched to the columns by position, so a new column needs its name, its
// placeholder and its value at the same place in all three lists.
void LedgerFixture::AddAccount(const Account& a) {
  Exec(
      "insert into KJSNBA (NBA001, NBA004, NBA007, NBA008, NBA009, NBA010, NBA012, NBA013, "
      "NBA015, NBA017, NBA018, NBA019, NBA023, NBA030, NBA031) values (:NBA001, :NBA004, "
      ":NBA007, :NBA008, :NBA009, :NBA010, :NBA012, :NBA013, :NBA015, :NBA017, :NBA018, "
      ":NBA019, :NBA023, :NBA030, :NBA031)",
      {a.code, a.name, a.accountClass, a.normalDirection, a.nba009, a.nba010, a.department,
       a.foreignCurrency, a.quantity, a.customer, a.employee, a.supplier, a.projectItem,
       a.carryForward, a.profitAccount});
}

// Any negative foreign amount stands for the local one. With debit 100, a foreignDebit of -1
// stores 100 in NFA015, while 0 stores 0 and 30 stores 30.
void LedgerFixture::AddBalance(const Balance& b) {
  Exec(
      "insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA005, NFA006, NFA007, NFA008, "
      "NFA009, NFA011, NFA012, NFA015, NFA016, NFA017, NFA018) values (:NFA001, :NFA002, "
      ":NFA003, :NFA004, :NFA005, :NFA006, :NFA007, :NFA008, :NFA009, :NFA011, :NFA012, "
      ":NFA015, :NFA016, :NFA017, :NFA018)",
      {b.account, b.year, b.period, b.currency, b.employee, b.department, b.customer, b.supplier,
       b.project, b.debit, b.credit, b.foreignDebit < 0 ? b.debit : b.foreignDebit,
       b.foreignCredit < 0 ? b.credit : b.foreignCredit, b.quantityDebit, b.quantityCredit});
}

void LedgerFixture::AddVoucherType(const std::string& code, const std::string& name,
                                   const std::string& mode, const std::string& prefix,
                                   bool isDefault) {
  Exec(
      "insert into KJSNUA (NUA001, NUA002, NUA006, NUA007, NUA016) values (:NUA001, :NUA002, "
      ":NUA006, :NUA007, :NUA016)",
      {code, name, mode, prefix, std::string(isDefault ? "T" : "F")});
}

void LedgerFixture::AddPeriod(const std::string& year, const std::string& period,
                              const std::string& first, const std::string& last) {
  Exec(
      "insert into KJSNAB (NAB001, NAB002, NAB003, NAB004) values (:NAB001, :NAB002, :NAB003, "
      ":NAB004)",
      {year, period, first, last});
}

// Writes a header without lines, so Lines returns nothing for this voucher unless the test inserts
// some.
void LedgerFixture::AddVoucherHeader(const std::string& type, const std::string& number,
                                     const std::string& date) {
  Exec(
      "insert into KJSNDA (NDA001, NDA002, NDA003, NDA011) values (:NDA001, :NDA002, :NDA003, "
      ":NDA011)",
      {type, number, date, std::string("T")});
}

// The server's tables come from the schema's list, while a SQLite file is asked for its own, so a
// table outside that list is dumped too. Columns stay in the order the backend gives them, so
// compare dumps taken from the same ledger; LedgerContents is the one that compares across
// backends.
std::string LedgerFixture::Dump() {
  std::vector<std::string> tables;
  if (UsePostgresBackend()) {
    tables = data::LedgerTableNames();
    std::sort(tables.begin(), tables.end());
  } else {
    auto cursor = db_->query(
        "select name from sqlite_master where type = 'table' and name not like 'sqlite%' order "
        "by name");
    while (cursor->next()) tables.push_back(Text(cursor->value(0)));
  }
  std::string dump;
  for (const std::string& table : tables) {
    dump += "[" + table + "]\n";
    auto cursor = db_->query("select * from " + table);
    std::vector<std::string> rows;
    while (cursor->next()) {
      std::string row;
      for (std::size_t c = 0; c < cursor->fields().size(); ++c)
        row += (c ? "|" : "") + DumpValue(cursor->value(c));
      rows.push_back(row);
    }
    // The select has no order, so the rows are sorted as text to keep equal tables equal.
    std::sort(rows.begin(), rows.end());
    for (const std::string& row : rows) dump += row + "\n";
  }
  return dump;
}

std::vector<std::string> LedgerFixture::VoucherNumbers(const std::string& type) {
  std::vector<std::string> numbers;
  auto cursor =
      db_->query("select NDA002 from KJSNDA where NDA001 = :NDA001 order by NDA002", {type});
  while (cursor->next()) numbers.push_back(Text(cursor->value(0)));
  return numbers;
}

// Throws a HostError when the voucher does not exist, so a check cannot pass on an empty header.
// The columns are selected in the order of VoucherHeader's fields.
VoucherHeader LedgerFixture::Header(const std::string& type, const std::string& number) {
  auto cursor = db_->query(
      "select NDA003, NDA007, NDA008, NDA009, NDA015 from KJSNDA where NDA001 = :NDA001 and "
      "NDA002 = :NDA002",
      {type, number});
  if (!cursor->next()) throw host::HostError("No voucher " + type + "-" + number);
  return {Text(cursor->value(0)), Number(cursor->value(1)), Number(cursor->value(2)),
          Text(cursor->value(3)), Text(cursor->value(4))};
}

// The fifteen columns fill VoucherLine by position, so the select list, the indexes below and the
// struct must change together. A voucher that is missing gives an empty list, not an error.
std::vector<VoucherLine> LedgerFixture::Lines(const std::string& type, const std::string& number) {
  auto cursor = db_->query(
      "select NDB003, NDB004, NDB005, NDB006, NDB007, NDB008, NDB009, NDB010, NDB011, NDB012, "
      "NDB013, NDB014, NDB015, NDB016, NDB027 from KJSNDB where NDB001 = :NDB001 and NDB002 = "
      ":NDB002 order by NDB003",
      {type, number});
  std::vector<VoucherLine> lines;
  while (cursor->next()) {
    const auto v = [&cursor](std::size_t c) -> const host::DbValue& { return cursor->value(c); };
    lines.push_back({Text(v(0)), Text(v(1)), Text(v(2)), static_cast<int>(Number(v(3))), Text(v(4)),
                     Number(v(5)), Number(v(6)), Number(v(7)), Text(v(8)), Text(v(9)), Text(v(10)),
                     Number(v(11)), Number(v(12)), Text(v(13)), Text(v(14))});
  }
  return lines;
}

std::string LedgerFixture::Printout(const std::string& type, const std::string& number) {
  return runtime::VoucherText(*db_, type, number);
}

// Sums each line's local amount times its direction, which must come to 0, and separately sums the
// lines on carry-forward accounts without their direction. For a line of 500 at direction 1 on
// such an account and one of 500 at -1 on a profit account, the signed sum is 0 and both header
// totals must be 500. Carried lines of 500 and 300 on opposite sides would need totals of 800.
void LedgerFixture::ExpectBalanced(const std::string& type, const std::string& number) {
  SCOPED_TRACE("voucher " + type + "-" + number);
  const VoucherHeader header = Header(type, number);
  double signedSum = 0;
  double profitAndLoss = 0;
  std::vector<std::string> carried;
  {
    // The inner block ends this cursor before Lines starts its own query on the same connection.
    // The filter matches the defaults of Account: class 5, carryForward T and nba010 F.
    auto cursor = db_->query(
        "select NBA001 from KJSNBA where NBA007 = '5' and NBA030 = 'T' and NBA010 = 'F'");
    while (cursor->next()) carried.push_back(Text(cursor->value(0)));
  }
  for (const VoucherLine& line : Lines(type, number)) {
    EXPECT_TRUE(line.direction == 1 || line.direction == -1) << "line " << line.line;
    signedSum += line.direction * line.local;
    if (std::find(carried.begin(), carried.end(), line.account) != carried.end())
      profitAndLoss += line.local;
  }
  // Amounts are doubles, so sums of cents may miss by a rounding error, which the tolerance
  // absorbs.
  EXPECT_NEAR(signedSum, 0, 1e-6) << "debits and credits differ";
  EXPECT_NEAR(header.total1, profitAndLoss, 1e-6);
  EXPECT_NEAR(header.total2, profitAndLoss, 1e-6);
}

// The session works on a connection of its own, not on the fixture's db(). The voucher stream is
// owned here and handed over as a plain pointer, and VoucherOutput reads back whatever was written
// to it.
LedgerSession::LedgerSession(
    LedgerFixture& ledger,
    const std::function<std::unique_ptr<host::Gateway>(std::unique_ptr<host::Gateway>)>& wrap)
    : voucherOut_(std::make_unique<std::ostringstream>()) {
  // By the run's backend: natively, or through ODBC (VOLDA_TEST_BACKEND=odbc).
  std::unique_ptr<host::Gateway> gateway = OpenLedgerGateway(ledger.path());
  // wrap takes over the opened gateway and the session uses what it returns, so a wrapper has to
  // keep the inner one alive itself.
  if (wrap) gateway = wrap(std::move(gateway));
  session_ = std::make_unique<runtime::Session>(
      std::move(gateway), std::make_unique<runtime::RecordingMessageSink>(), true);
  session_->SetVoucherOutput(voucherOut_.get());
}

LedgerSession::~LedgerSession() = default;

std::vector<std::string> LedgerSession::MessageCodes() const {
  std::vector<std::string> codes;
  for (const auto& message : session_->messages()) codes.push_back(message.code);
  return codes;
}

std::string LedgerSession::VoucherOutput() const { return voucherOut_->str(); }

FailingGateway::FailingGateway(std::unique_ptr<host::Gateway> inner, std::string fragment,
                               int failAt, bool offerReader)
    : inner_(std::move(inner)),
      fragment_(std::move(fragment)),
      failAt_(failAt),
      offerReader_(offerReader) {}

void FailingGateway::execute(const std::string& sql, const host::ParamRow& params) {
  // The counter moves only when the fragment is found, because the second test is skipped
  // otherwise. With failAt 2 the first match passes, the second throws before reaching the inner
  // gateway, and the third passes again. A failAt of 0 fails nothing, since the first match
  // already counts as 1.
  if (sql.find(fragment_) != std::string::npos && ++matched_ == failAt_)
    throw host::DbError("Injected failure of statement " + std::to_string(failAt_) + ": " + sql);
  inner_->execute(sql, params);
}

// Queries neither count as matches nor fail, even when their text contains the fragment.
std::unique_ptr<host::Cursor> FailingGateway::query(const std::string& sql,
                                                    const host::ParamRow& params) {
  return inner_->query(sql, params);
}

}  // namespace testsupport
