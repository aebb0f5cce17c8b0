// volda_bench: the carry-forward at ledger scale. For every ledger size it generates a ledger
// and times, on that file: the plain scan of the closed year's rows (the floor), the balance
// query through the SQLite gateway (b), a whole unattended generation through volhost as a
// process (a) with its peak memory, and the same voucher written by set-based SQL (c).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "ChildProcess.h"
#include "LedgerGenerator.h"
#include "SetBasedVoucher.h"
#include "SqliteHandle.h"
#include "data/Names.h"
#include "data/Statements.h"
#include "host/Helpers.h"
#include "sql/SqliteGateway.h"

namespace {

namespace fs = std::filesystem;

struct Settings {
  std::vector<std::int64_t> rows = {10000};
  std::vector<int> years = {1};
  int balanceRows = 499;
  int repeat = 3;
  std::string work = "bench-work";
  std::string binDir;  // volhost, its plug-in and the exact-sum module
  std::string csv;
  bool asWritten = true;
  bool reuse = false;
};

struct Figures {
  std::int64_t rows = 0;
  int years = 0;
  int balanceRows = 0;
  double floor = 0;      // plain scan of the closed year
  double asWritten = 0;  // (b) with the query handed to SQLite as translated
  double query = 0;      // (b)
  double run = 0;        // (a)
  long runPeakKiB = 0;
  double setBased = 0;  // (c)
};

// The best of several runs: what the work itself costs, without what other processes on the
// machine took from it meanwhile.
double Best(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string ExecutableDir() { return fs::canonical("/proc/self/exe").parent_path().string(); }

host::SqlStatement BalanceQuery(const std::string& first, const std::string& last) {
  return host::GenStartEndSQL(data::kSelectBalances, data::kPeriodKeyExpression, first, last) +
         data::kGroupBalances + data::kHavingBalances;
}

// The balance query through the gateway, every row read; returns the number of rows.
int RunBalanceQuery(const std::string& ledger, bool planned, const host::SqlStatement& select,
                    double& seconds) {
  sqldb::SqliteOptions options;
  options.planGroupedRanges = planned;
  auto gateway = sqldb::OpenSqliteGateway(ledger, options);
  int rows = 0;
  seconds = Seconds([&] {
    auto cursor = gateway->query(select.text, select.params);
    while (cursor->next()) ++rows;
  });
  return rows;
}

// The closed year's rows read once with nothing but a count and a sum: by the table, and by the
// year of the index that the balance query walks. The faster of the two.
double PlainScan(const std::string& ledger, const std::string& first, const std::string& last) {
  bench::Sqlite db(ledger, SQLITE_OPEN_READONLY);
  double best = 1e9;
  for (const char* sql : {"select count(*), sum(NFA011-NFA012) from KJSNFA NOT INDEXED"
                          " where (NFA002||NFA003) between ?1 and ?2",
                          "select count(*), sum(NFA011-NFA012) from KJSNFA"
                          " where (NFA002||NFA003) between ?1 and ?2"
                          " and substr(NFA002||NFA003,1,4) = substr(?1,1,4)"}) {
    bench::Statement scan(db, sql);
    scan.Text(1, first).Text(2, last);
    best = std::min(best, Seconds([&] {
                      if (sqlite3_step(scan.get()) != SQLITE_ROW) db.Fail(sql);
                    }));
  }
  return best;
}

bool SameVoucher(const std::string& ledger, const std::string& type, const std::string& a,
                 const std::string& c) {
  const auto left = bench::VoucherContent(ledger, type, a);
  const auto right = bench::VoucherContent(ledger, type, c);
  if (left == right) return true;
  std::cerr << "error: the set-based voucher " << c << " differs from the generated " << a
            << std::endl;
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const std::string l = i < left.size() ? left[i] : "-";
    const std::string r = i < right.size() ? right[i] : "-";
    if (l != r) {
      std::cerr << "  generated: " << l << "\n  set-based: " << r << std::endl;
      break;
    }
  }
  return false;
}

Figures Measure(const Settings& settings, std::int64_t rows, int years) {
  Figures f;
  f.rows = rows;
  f.years = years;
  bench::LedgerShape shape;
  shape.rowsPerYear = rows;
  shape.years = years;
  shape.balanceRows = settings.balanceRows;
  const std::string ledger = (fs::path(settings.work) / ("ledger-" + std::to_string(rows) + "x" +
                                                         std::to_string(years) + ".sqlite"))
                                 .string();
  if (!settings.reuse || !fs::exists(ledger)) {
    const auto summary = bench::GenerateLedger(ledger, shape, true);
    std::cout << "# " << ledger << ": " << summary.rows << " rows, " << summary.closedYearRows
              << " in " << shape.closedYear << ", " << summary.groups << " account groups"
              << std::endl;
  }
  const std::string year = std::to_string(shape.closedYear);
  const std::string first = year + "01", last = year + "12";
  const std::string date = bench::TransferDate(shape);
  const host::SqlStatement select = BalanceQuery(first, last);

  // Once over everything, so that every figure below finds the file in the system's cache.
  PlainScan(ledger, first, last);
  std::vector<double> floors, written, queries, runs, setBased;
  for (int r = 0; r < settings.repeat; ++r) floors.push_back(PlainScan(ledger, first, last));
  f.floor = Best(floors);

  double seconds = 0;
  if (settings.asWritten) {
    for (int r = 0; r < std::min(settings.repeat, 3); ++r) {
      RunBalanceQuery(ledger, false, select, seconds);
      written.push_back(seconds);
    }
    f.asWritten = Best(written);
  }
  for (int r = 0; r < settings.repeat; ++r) {
    f.balanceRows = RunBalanceQuery(ledger, true, select, seconds);
    queries.push_back(seconds);
  }
  f.query = Best(queries);

  const std::string volhost = (fs::path(settings.binDir) / "volhost").string();
  const std::string output = (fs::path(settings.work) / "volhost-run.txt").string();
  const std::string type = "01";
  std::string generated;
  for (int r = 0; r < settings.repeat; ++r) {
    const auto run =
        bench::RunChild(volhost,
                        {"run", "VOLDA28", "--db", ledger, "--receive", "_Parent=BENCH",
                         "--receive", "_ParamValue1=" + date, "--headless"},
                        output);
    if (run.exitCode != 0) {
      std::ifstream in(output);
      std::cerr << "error: volhost ended with " << run.exitCode << ":\n" << in.rdbuf() << std::endl;
      std::exit(1);
    }
    runs.push_back(run.seconds);
    f.runPeakKiB = std::max(f.runPeakKiB, run.peakKiB);
    generated = bench::LastVoucherNumber(ledger, type);
  }
  f.run = Best(runs);

  auto sqlite = sqldb::OpenSqliteGateway(ledger);
  const std::string balanceSql =
      dynamic_cast<sqldb::SqliteGateway&>(*sqlite).sqliteText(select.text);
  sqlite.reset();
  const std::string module = (fs::path(settings.binDir) / "libvolsum.so").string();
  bench::SetBasedVoucher voucher;
  for (int r = 0; r < settings.repeat; ++r)
    setBased.push_back(Seconds([&] {
      voucher = bench::WriteSetBasedVoucher(ledger, balanceSql, first, last, date, module);
    }));
  f.setBased = Best(setBased);
  if (!SameVoucher(ledger, type, generated, voucher.number)) std::exit(1);
  return f;
}

void Print(const std::vector<Figures>& all) {
  std::printf("%10s %5s %8s %9s %10s %9s %9s %9s %9s %8s %8s %10s\n", "rows/year", "years",
              "balances", "floor s", "written s", "(b) s", "(b)/floor", "(a) s", "(c) s", "(a)/(b)",
              "(a)/(c)", "(a) MiB");
  for (const Figures& f : all)
    std::printf("%10lld %5d %8d %9.3f %10.3f %9.3f %9.2f %9.3f %9.3f %8.2f %8.2f %10.1f\n",
                static_cast<long long>(f.rows), f.years, f.balanceRows, f.floor, f.asWritten,
                f.query, f.query / f.floor, f.run, f.setBased, f.run / f.query, f.run / f.setBased,
                static_cast<double>(f.runPeakKiB) / 1024.0);
}

void WriteCsv(const std::string& path, const std::vector<Figures>& all) {
  std::ofstream out(path);
  out << "rows,years,balance_rows,floor_s,as_written_s,query_s,run_s,set_based_s,run_peak_kib\n";
  for (const Figures& f : all)
    out << f.rows << "," << f.years << "," << f.balanceRows << "," << f.floor << "," << f.asWritten
        << "," << f.query << "," << f.run << "," << f.setBased << "," << f.runPeakKiB << "\n";
}

// A whole unattended run on the demo company: start-up, a small voucher, close.
void DemoRun(const Settings& settings) {
  const std::string volhost = (fs::path(settings.binDir) / "volhost").string();
  const std::string ledger = (fs::path(settings.work) / "demo.sqlite").string();
  const std::string output = (fs::path(settings.work) / "volhost-demo.txt").string();
  if (bench::RunChild(volhost, {"init", "--db", ledger, "--demo", "--force"}, output).exitCode)
    throw std::runtime_error("volhost init failed, see " + output);
  std::vector<double> runs;
  long peak = 0;
  for (int r = 0; r < std::max(settings.repeat, 5); ++r) {
    const auto run =
        bench::RunChild(volhost,
                        {"run", "VOLDA28", "--db", ledger, "--receive", "_Parent=BENCH",
                         "--receive", "_ParamValue1=20041231", "--headless"},
                        output);
    if (run.exitCode != 0) throw std::runtime_error("volhost run failed, see " + output);
    runs.push_back(run.seconds);
    peak = std::max(peak, run.peakKiB);
  }
  std::printf(
      "demo ledger: an unattended run from start to close in %.0f ms (best of %zu), "
      "peak %.1f MiB\n",
      Best(runs) * 1000.0, runs.size(), static_cast<double>(peak) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  bench::StartLauncher();
  CLI::App app{"volda_bench: the carry-forward at ledger scale"};
  Settings settings;
  app.add_option("--rows", settings.rows, "KJSNFA rows per year, one ledger per value")
      ->capture_default_str();
  app.add_option("--years", settings.years, "Years per ledger, one ledger per value")
      ->capture_default_str();
  app.add_option("--balance-rows", settings.balanceRows, "Balances to carry forward")
      ->capture_default_str();
  app.add_option("--repeat", settings.repeat, "Runs of each measurement (the best counts)")
      ->capture_default_str();
  app.add_option("--work", settings.work, "Folder for the ledgers")->capture_default_str();
  app.add_option("--bin", settings.binDir, "Folder of volhost (default: this program's)");
  app.add_option("--csv", settings.csv, "Also write the figures to this CSV file");
  app.add_flag("!--no-as-written", settings.asWritten,
               "Skip the balance query as translated, without the grouped-range plan");
  app.add_flag("--reuse", settings.reuse, "Keep ledgers left in the folder by an earlier run");
  CLI11_PARSE(app, argc, argv);
  if (settings.repeat < 1) settings.repeat = 1;
  if (settings.binDir.empty()) settings.binDir = ExecutableDir();
  try {
    fs::create_directories(settings.work);
    std::vector<Figures> all;
    for (int years : settings.years)
      for (std::int64_t rows : settings.rows) all.push_back(Measure(settings, rows, years));
    Print(all);
    std::printf(
        "floor: count and sum of the closed year's rows; written: (b) as translated, without "
        "the grouped-range plan; (b): the balance query through the gateway; (a): volhost run, "
        "the whole process; (c): the same voucher by set-based SQL\n");
    DemoRun(settings);
    if (!settings.csv.empty()) WriteCsv(settings.csv, all);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << std::endl;
    return 1;
  }
}
