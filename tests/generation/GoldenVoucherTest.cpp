// Regression vouchers: each case of tests/golden fills a ledger, volhost runs the
// carry-forward unattended on it, and the voucher it made must print exactly as recorded.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/LedgerFixture.h"
#include "support/OdbcBackend.h"
#include "support/VolhostProcess.h"

namespace volda28 {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as stored, since the printouts are compared byte for byte. A file
// that cannot be opened gives an empty string and no error; for ledger.sql the date check then
// stops the test.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The voucher date named on the script's first line, "-- date: YYYYMMDD".
std::string DateOf(const std::string& script) {
  const std::string tag = "-- date: ";
  // Searching backwards from position 0 can match only at the very start, so a tag further down is
  // ignored. A date cut short by the end of the script comes back with fewer than 8 characters,
  // which the caller's size check catches.
  if (script.rfind(tag, 0) != 0) return {};
  return script.substr(tag.size(), 8);
}

// Each line's number, account, quantity and unit price as the ledger holds them (the printout
// shows four places), the numbers in their shortest text.
std::string Quantities(testsupport::LedgerFixture& ledger, const std::string& type,
                       const std::string& number) {
  auto cursor = ledger.db().query(
      "select NDB003, NDB005, NDB014, NDB015 from KJSNDB where NDB001 = :NDB001 and NDB002 = "
      ":NDB002 order by NDB003",
      {type, number});
  std::string text;
  while (cursor->next()) {
    text += std::get<std::string>(cursor->value(0)) + " " + std::get<std::string>(cursor->value(1));
    for (std::size_t column : {2u, 3u}) {
      const host::DbValue& value = cursor->value(column);
      // A whole quantity may come back as an integer and a fractional one as a double, so both are
      // accepted. Any other kind, such as a text, makes std::get throw.
      const double number = std::holds_alternative<double>(value)
                                ? std::get<double>(value)
                                : static_cast<double>(std::get<std::int64_t>(value));
      char shortest[32];
      // to_chars writes the fewest digits that read back as the same double and adds no
      // terminator, so the string is bounded by the returned pointer. 32 characters are enough for
      // any double.
      text += " " + std::string(shortest, std::to_chars(shortest, shortest + 32, number).ptr);
    }
    text += "\n";
  }
  return text;
}

// Each key is type, space, number. The test splits it again at the first space, so a type must not
// contain one.
std::vector<std::string> Vouchers(testsupport::LedgerFixture& ledger) {
  std::vector<std::string> keys;
  auto cursor = ledger.db().query("select NDA001, NDA002 from KJSNDA order by NDA001, NDA002");
  while (cursor->next())
    keys.push_back(std::get<std::string>(cursor->value(0)) + " " +
                   std::get<std::string>(cursor->value(1)));
  return keys;
}

class GoldenVoucher : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenVoucher, PrintsAsRecorded) {
  const fs::path folder = fs::path(VOLDA_SOURCE_DIR) / "tests" / "golden" / GetParam();
  const std::string script = ReadFile(folder / "ledger.sql");
  const std::string date = DateOf(script);
  ASSERT_EQ(date.size(), 8u) << "ledger.sql names no date";

  testsupport::LedgerFixture ledger(testsupport::LedgerFixture::Contents::kTablesOnly);
  ledger.ExecScript(script);
  // Taken after the script has run, so vouchers the case itself brings along are not mistaken for
  // the new one.
  const std::vector<std::string> before = Vouchers(ledger);

  // The ledger by the run's backend: "--db FILE", or "--odbc ..." through the ODBC driver.
  const std::vector<std::string> where = testsupport::VolhostLedgerArgs(ledger.path());
  std::vector<std::string> args = {"run", "VOLDA28"};
  args.insert(args.end(), where.begin(), where.end());
  args.insert(args.end(),
              {"--receive", "_Parent=GOLDEN", "--receive", "_ParamValue1=" + date, "--headless"});
  const auto run = testsupport::RunVolhost(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // The new voucher is found by difference, since its number is not known beforehand; exactly one
  // key may be added.
  std::vector<std::string> made;
  for (const std::string& key : Vouchers(ledger))
    if (std::find(before.begin(), before.end(), key) == before.end()) made.push_back(key);
  ASSERT_EQ(made.size(), 1u);
  const std::string type = made[0].substr(0, made[0].find(' '));
  const std::string number = made[0].substr(made[0].find(' ') + 1);
  ledger.ExpectBalanced(type, number);

  std::vector<std::string> show = {"voucher"};
  show.insert(show.end(), where.begin(), where.end());
  show.insert(show.end(), {type, number});
  const auto printed = testsupport::RunVolhost(show);
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_EQ(printed.out, ReadFile(folder / "expected.txt"))
      << "to accept this printout, write it to " << (folder / "expected.txt").string();
  // The run's whole standard output is compared, so anything else it printed there would fail the
  // case.
  EXPECT_EQ(run.out, printed.out) << "VOLDA09 shows the same voucher";
  // Optional: a case without this file is judged by its printout alone.
  if (fs::exists(folder / "quantities.txt")) {
    EXPECT_EQ(Quantities(ledger, type, number), ReadFile(folder / "quantities.txt"));
  }
}

// Each value is a folder name under tests/golden. A new case needs ledger.sql, with its date line
// first, and expected.txt there, and its name here.
INSTANTIATE_TEST_SUITE_P(Cases, GoldenVoucher,
                         ::testing::Values("income_expense", "currency_quantity_auxiliary",
                                           "quantities_prices"));

}  // namespace
}  // namespace volda28
