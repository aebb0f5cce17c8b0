// volda_bench: the carry-forward at ledger scale. For every ledger size and every number of
// balance rows it generates a ledger and times, on that file: the plain scan of the closed
// year's rows (the floor), the balance query through the SQLite gateway (b), a whole unattended
// generation through volhost as a process (a) with its peak memory, and the same vouchers
// written by set-based SQL (c), and the posting of the vouchers of (a) by `volhost post
// --period` as a process (p), with the least SQLite takes for that posting's writes (q). Every
// ledger may come in two shapes (many groups of a few rows, few groups of many rows) and also as a
// copy with ANALYZE statistics. The ledgers of one shape and size take turns, so that the runs with
// more balance rows, more years held or statistics compare with the others measured side by side.
#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>

#include "ChildProcess.h"
#include "LedgerGenerator.h"
#include "PostingFloor.h"
#include "SetBasedVoucher.h"
#include "SqliteHandle.h"
#include "data/Forms.h"
#include "data/Names.h"
#include "data/Statements.h"
#include "host/Helpers.h"
#include "sql/SqliteGateway.h"
#include "sql/SqliteMemory.h"

namespace {

namespace fs = std::filesystem;

struct Settings {
  std::vector<std::int64_t> rows = {10000};
  std::vector<int> years = {1};
  std::vector<int> balanceRows = {499};
  std::vector<std::string> shapes = {"many"};  // "many" groups of a few rows, "few" of many
  bool analyzed = false;                       // also every ledger with ANALYZE statistics
  int repeat = 3;
  std::string work = "bench-work";
  std::string binDir;  // volhost, its plug-in and the exact-sum module
  std::string csv;
  bool asWritten = true;
  bool reuse = false;
};

// What a whole run with more balance rows may cost against the one with the fewest, on a
// ledger of the same size.
constexpr double kMostRunRatio = 3.0;
constexpr double kMostPeakGrowthMiB = 64.0;
// What posting the vouchers of a run may take against the run that made them.
constexpr double kMostPostRatio = 1.0;
// What a ledger holding more years may cost against one holding only the closed year, and a
// whole run of one voucher against the balance query it reads.
constexpr double kMostYearsRatio = 1.2;
constexpr double kMostRunOverQuery = 1.10;

struct Figures {
  std::string shape;
  bool analyzed = false;
  bool samePlan = true;  // analyzed: the forms run by the plans of the ledger without statistics
  std::int64_t rows = 0;
  int years = 0;
  int balanceRows = 0;   // as the balance query found them
  int vouchers = 0;      // that one run posts
  double floor = 0;      // plain scan of the closed year, the faster of the two below
  double tableScan = 0;  // by the table
  double indexScan = 0;  // by the year of the balance index
  double asWritten = 0;  // (b) with the query handed to SQLite as translated
  double query = 0;      // (b)
  double run = 0;        // (a)
  long runPeakKiB = 0;
  double setBased = 0;  // (c)
  double post = 0;      // (p)
  long postPeakKiB = 0;
  double postFloor = 0;      // (q)
  double start = 0;          // (s)
  std::size_t postRows = 0;  // rows that (q) writes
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
  if (!planned) options.forms = {};
  auto gateway = sqldb::OpenSqliteGateway(ledger, options);
  int rows = 0;
  seconds = Seconds([&] {
    auto cursor = gateway->query(select.text, select.params);
    while (cursor->next()) ++rows;
  });
  return rows;
}

// The closed year's rows read once with nothing but a count and a sum: by the table, and by the
// year of the index that the balance query walks.
std::pair<double, double> PlainScans(const std::string& ledger, const std::string& first,
                                     const std::string& last) {
  bench::Sqlite db(ledger, SQLITE_OPEN_READONLY);
  std::vector<double> seconds;
  for (const char* sql : {"select count(*), sum(NFA011-NFA012) from KJSNFA NOT INDEXED"
                          " where (NFA002||NFA003) between ?1 and ?2",
                          "select count(*), sum(NFA011-NFA012) from KJSNFA"
                          " INDEXED BY IX_KJSNFA_YEARGROUPS where (NFA002||NFA003) between ?1"
                          " and ?2 and substr(NFA002||NFA003,1,4) = substr(?1,1,4)"}) {
    bench::Statement scan(db, sql);
    scan.Text(1, first).Text(2, last);
    seconds.push_back(Seconds([&] {
      if (sqlite3_step(scan.get()) != SQLITE_ROW) db.Fail(sql);
    }));
  }
  return {seconds[0], seconds[1]};
}

// The query plans of the statements that have a declared form, as the ledger's connection
// makes them.
std::vector<std::string> FormPlans(const std::string& ledger) {
  auto gateway = sqldb::OpenSqliteGateway(ledger);
  auto& sqlite = dynamic_cast<sqldb::SqliteGateway&>(*gateway);
  gateway->execute(data::kCreateWorkTable);
  std::vector<std::string> plans;
  std::set<std::string> seen;
  for (const data::StatementForm& form : data::DeclaredForms()) {
    if (form.backend != data::Backend::Sqlite || !seen.insert(form.statement).second) continue;
    for (const std::string& step : sqlite.queryPlan(form.statement)) plans.push_back(step);
  }
  return plans;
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

// One generated ledger and what the carry-forward on it is given.
struct Ledger {
  std::string path;
  bench::LedgerShape shape;
  bool analyzed = false;
  std::string first, last, date;
  host::SqlStatement select;
  std::string before;  // the highest voucher number before the runs, which leave none behind
};

constexpr const char* kVoucherType = "01";

Ledger MakeLedger(const Settings& settings, const std::string& shape, std::int64_t rows, int years,
                  int balanceRows, bool analyzed) {
  Ledger l;
  l.shape.rowsPerYear = rows;
  l.shape.years = years;
  l.shape.balanceRows = balanceRows;
  l.shape.fewGroups = shape == "few";
  l.analyzed = analyzed;
  const std::string name = "ledger-" + shape + "-" + std::to_string(rows) + "x" +
                           std::to_string(years) + "-" + std::to_string(balanceRows) + "b";
  l.path = (fs::path(settings.work) / (name + ".sqlite")).string();
  if (analyzed) {
    // A copy of the ledger without statistics, analyzed as a tool that runs ANALYZE or PRAGMA
    // optimize leaves it.
    const std::string plain = l.path;
    l.path = (fs::path(settings.work) / (name + "-analyzed.sqlite")).string();
    if (!settings.reuse || !fs::exists(l.path)) {
      for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(l.path + suffix);
        if (fs::exists(plain + suffix)) fs::copy_file(plain + suffix, l.path + suffix);
      }
      bench::Sqlite(l.path).Exec("ANALYZE");
      std::cout << "# " << l.path << ": analyzed" << std::endl;
    }
  } else if (!settings.reuse || !fs::exists(l.path)) {
    const auto summary = bench::GenerateLedger(l.path, l.shape, true);
    std::cout << "# " << l.path << ": " << summary.rows << " rows, " << summary.closedYearRows
              << " in " << l.shape.closedYear << ", " << summary.groups << " account groups"
              << std::endl;
  }
  const std::string year = std::to_string(l.shape.closedYear);
  l.first = year + "01";
  l.last = year + "12";
  l.date = bench::TransferDate(l.shape);
  l.select = BalanceQuery(l.first, l.last);
  // A generated ledger holds no voucher of the benchmark's type: a reused one that does holds
  // those of a run that was stopped before it could take them out again.
  if (settings.reuse) bench::RemoveVouchersAfter(l.path, kVoucherType, "");
  l.before = bench::LastVoucherNumber(l.path, kVoucherType);
  return l;
}

// The floors and the query as written.
void MeasureScans(const Settings& settings, const Ledger& l, Figures& f) {
  // Once over everything, so that every figure below finds the file in the system's cache.
  PlainScans(l.path, l.first, l.last);
  std::vector<double> tables, indexes, written;
  for (int r = 0; r < settings.repeat; ++r) {
    const auto [table, index] = PlainScans(l.path, l.first, l.last);
    tables.push_back(table);
    indexes.push_back(index);
  }
  f.tableScan = Best(tables);
  f.indexScan = Best(indexes);
  f.floor = std::min(f.tableScan, f.indexScan);
  if (settings.asWritten) {
    double seconds = 0;
    for (int r = 0; r < std::min(settings.repeat, 3); ++r) {
      RunBalanceQuery(l.path, false, l.select, seconds);
      written.push_back(seconds);
    }
    f.asWritten = Best(written);
  }
}

// (s): volhost started and ended with nothing to do: the dynamic linking of its libraries and
// the end of its process, which a whole run has too.
double StartAndEnd(const Settings& settings) {
  const std::string volhost = (fs::path(settings.binDir) / "volhost").string();
  const std::string output = (fs::path(settings.work) / "volhost-version.txt").string();
  const auto run = bench::RunChild(volhost, {"--version"}, output);
  if (run.exitCode != 0) throw std::runtime_error("volhost --version failed, see " + output);
  return run.seconds;
}

// One whole unattended run (a); the vouchers it posts stay until the next run.
bench::ChildRun RunWhole(const Settings& settings, const Ledger& l) {
  bench::RemoveVouchersAfter(l.path, kVoucherType, l.before);
  const std::string volhost = (fs::path(settings.binDir) / "volhost").string();
  const std::string output = (fs::path(settings.work) / "volhost-run.txt").string();
  const auto run = bench::RunChild(volhost,
                                   {"run", "VOLDA28", "--db", l.path, "--receive", "_Parent=BENCH",
                                    "--receive", "_ParamValue1=" + l.date, "--headless"},
                                   output);
  if (run.exitCode != 0) {
    std::ifstream in(output);
    std::cerr << "error: volhost ended with " << run.exitCode << ":\n" << in.rdbuf() << std::endl;
    std::exit(1);
  }
  return run;
}

// A copy of the ledger with the vouchers of the (a) just run, as a posting finds it. The
// generated chart lacks the profit account of one carried-forward account on purpose, which
// leaves its counter-line without an account: posting refuses that, and the copy gets the line
// corrected to 4103 first, as a user would correct it.
std::string PostingCopy(const Settings& settings, const Ledger& l, const std::string& name) {
  const std::string copy = (fs::path(settings.work) / name).string();
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::remove(copy + suffix);
    if (fs::exists(l.path + suffix))
      fs::copy_file(l.path + suffix, copy + suffix, fs::copy_options::overwrite_existing);
  }
  {
    bench::Sqlite db(copy);
    db.Exec("update KJSNDB set NDB005 = '4103' where NDB005 is null or NDB005 = ''");
  }
  // The copy's pages go to the disk now: the posting's commit would otherwise sync them all.
  for (const char* suffix : {"", "-wal"}) {
    const int file = ::open((copy + suffix).c_str(), O_RDONLY);
    if (file >= 0) {
      ::fsync(file);
      ::close(file);
    }
  }
  return copy;
}

const char* kPostedCopy = "posted.sqlite";

// (p): the vouchers of the (a) just run posted by `volhost post --period`, on a copy of the
// ledger, so that the next (a) finds the balances as they were. Afterwards the balance query
// on the copy must find nothing left to carry forward.
bench::ChildRun PostWhole(const Settings& settings, const Ledger& l, bool check) {
  const std::string copy = PostingCopy(settings, l, kPostedCopy);
  const std::string volhost = (fs::path(settings.binDir) / "volhost").string();
  const std::string output = (fs::path(settings.work) / "volhost-post.txt").string();
  const auto run =
      bench::RunChild(volhost, {"post", "--db", copy, "--period", l.date.substr(0, 6)}, output);
  if (run.exitCode != 0) {
    std::ifstream in(output);
    std::cerr << "error: volhost post ended with " << run.exitCode << ":\n"
              << in.rdbuf() << std::endl;
    std::exit(1);
  }
  double seconds = 0;
  if (check && RunBalanceQuery(copy, true, l.select, seconds) != 0) {
    std::cerr << "error: after the posting the balance query still finds balances in " << copy
              << std::endl;
    std::exit(1);
  }
  return run;
}

// (q): the writes of the (p) just run, made on another copy by SQLite alone. They are learnt
// from the first (p) of a ledger, and the copy must then hold what that (p) left.
double PostingWritesAlone(const Settings& settings, const Ledger& l, bench::PostingWrites& writes,
                          bool first) {
  const std::string copy = PostingCopy(settings, l, "written.sqlite");
  const std::string posted = (fs::path(settings.work) / kPostedCopy).string();
  if (first) writes = bench::WritesBetween(copy, posted);
  const double seconds = bench::WriteAlone(copy, writes);
  if (first && !bench::SameWrites(copy, posted)) {
    std::cerr << "error: the writes made alone left other balances or headers than the posting "
                 "in "
              << copy << std::endl;
    std::exit(1);
  }
  return seconds;
}

// (c), checked against the vouchers of the last (a); afterwards the ledger holds no voucher
// of the benchmark's.
void MeasureSetBased(const Settings& settings, const Ledger& l, Figures& f) {
  const std::vector<std::string> generated =
      bench::VoucherNumbersAfter(l.path, kVoucherType, l.before);
  f.vouchers = static_cast<int>(generated.size());
  auto sqlite = sqldb::OpenSqliteGateway(l.path);
  const std::string balanceSql =
      dynamic_cast<sqldb::SqliteGateway&>(*sqlite).sqliteText(l.select.text);
  sqlite.reset();
  const std::string module = (fs::path(settings.binDir) / "libvolsum.so").string();
  const std::string afterGenerated = generated.empty() ? l.before : generated.back();
  bench::SetBasedVoucher voucher;
  std::vector<double> setBased;
  for (int r = 0; r < settings.repeat; ++r) {
    bench::RemoveVouchersAfter(l.path, kVoucherType, afterGenerated);
    setBased.push_back(Seconds([&] {
      voucher = bench::WriteSetBasedVoucher(l.path, balanceSql, l.first, l.last, l.date, module);
    }));
  }
  f.setBased = Best(setBased);
  bool same = voucher.numbers.size() == generated.size();
  if (!same)
    std::cerr << "error: " << voucher.numbers.size() << " set-based vouchers, " << generated.size()
              << " generated" << std::endl;
  for (std::size_t v = 0; same && v < generated.size(); ++v)
    same = SameVoucher(l.path, kVoucherType, generated[v], voucher.numbers[v]);
  bench::RemoveVouchersAfter(l.path, kVoucherType, l.before);
  if (!same) std::exit(1);
}

// The ledgers of one shape and size: one per number of balance rows, those holding more years
// with the fewest balance rows (what they are compared with), and each of them analyzed too
// when asked. The balance query (b), the whole runs (a) and the postings (p) take turns, ledger
// by ledger, so that a machine busy for a while slows all of them alike: their ratios hold in
// one run.
std::vector<Figures> MeasureSize(const Settings& settings, const std::string& shape,
                                 std::int64_t rows) {
  std::vector<Ledger> ledgers;
  std::vector<Figures> figures;
  const int fewest = *std::min_element(settings.balanceRows.begin(), settings.balanceRows.end());
  for (int years : settings.years)
    for (int balanceRows : settings.balanceRows)
      for (bool analyzed : {false, true}) {
        if ((years > 1 && balanceRows != fewest) || (analyzed && !settings.analyzed)) continue;
        ledgers.push_back(MakeLedger(settings, shape, rows, years, balanceRows, analyzed));
        Figures f;
        f.shape = shape;
        f.analyzed = analyzed;
        f.rows = rows;
        f.years = years;
        MeasureScans(settings, ledgers.back(), f);
        if (analyzed)
          f.samePlan =
              FormPlans(ledgers.back().path) == FormPlans(ledgers[ledgers.size() - 2].path);
        figures.push_back(f);
      }
  std::vector<std::vector<double>> queries(ledgers.size()), runs(ledgers.size()),
      posts(ledgers.size()), floors(ledgers.size()), starts(ledgers.size());
  std::vector<bench::PostingWrites> writes(ledgers.size());
  for (int r = 0; r < settings.repeat; ++r) {
    for (std::size_t i = 0; i < ledgers.size(); ++i) {
      double seconds = 0;
      figures[i].balanceRows = RunBalanceQuery(ledgers[i].path, true, ledgers[i].select, seconds);
      queries[i].push_back(seconds);
      starts[i].push_back(StartAndEnd(settings));
      const bench::ChildRun run = RunWhole(settings, ledgers[i]);
      runs[i].push_back(run.seconds);
      figures[i].runPeakKiB = std::max(figures[i].runPeakKiB, run.peakKiB);
      const bench::ChildRun post = PostWhole(settings, ledgers[i], r == 0);
      posts[i].push_back(post.seconds);
      figures[i].postPeakKiB = std::max(figures[i].postPeakKiB, post.peakKiB);
      floors[i].push_back(PostingWritesAlone(settings, ledgers[i], writes[i], r == 0));
    }
  }
  for (std::size_t i = 0; i < ledgers.size(); ++i) {
    figures[i].query = Best(queries[i]);
    figures[i].run = Best(runs[i]);
    figures[i].post = Best(posts[i]);
    figures[i].postFloor = Best(floors[i]);
    figures[i].start = Best(starts[i]);
    figures[i].postRows = writes[i].rows();
    MeasureSetBased(settings, ledgers[i], figures[i]);
  }
  return figures;
}

void Print(const std::vector<Figures>& all) {
  std::printf(
      "%5s %5s %10s %5s %8s %8s %9s %9s %10s %9s %9s %9s %9s %8s %9s %8s %10s %9s %8s %10s %9s\n",
      "shape", "stats", "rows/year", "years", "balances", "vouchers", "table s", "index s",
      "written s", "(b) s", "(b)/floor", "(a) s", "(a)/table", "(a)/(b)", "(c) s", "(a)/(c)",
      "(a) MiB", "(p) s", "(p)/(a)", "(p) MiB", "(q) s");
  for (const Figures& f : all)
    std::printf(
        "%5s %5s %10lld %5d %8d %8d %9.3f %9.3f %10.3f %9.3f %9.2f %9.3f %9.2f %8.2f %9.3f %8.2f "
        "%10.1f %9.3f %8.2f %10.1f %9.3f\n",
        f.shape.c_str(), f.analyzed ? "yes" : "no", static_cast<long long>(f.rows), f.years,
        f.balanceRows, f.vouchers, f.tableScan, f.indexScan, f.asWritten, f.query,
        f.query / f.floor, f.run, f.run / f.tableScan, f.run / f.query, f.setBased,
        f.run / f.setBased, static_cast<double>(f.runPeakKiB) / 1024.0, f.post, f.post / f.run,
        static_cast<double>(f.postPeakKiB) / 1024.0, f.postFloor);
}

const char* Verdict(double ratio, double most) { return ratio <= most ? "met" : "over"; }

std::string Of(const Figures& f) {
  return std::string(f.shape) + " groups" + (f.analyzed ? ", analyzed" : "") + ", " +
         std::to_string(f.rows) + " rows a year";
}

// A ledger holding more years against the one of the closed year alone, and every whole run of
// one voucher against the balance query it reads; the plans of an analyzed ledger.
void PrintYearsAndQuery(const std::vector<Figures>& size) {
  for (const Figures& f : size) {
    if (f.years > 1) {
      for (const Figures& one : size) {
        if (one.years != 1 || one.balanceRows != f.balanceRows || one.analyzed != f.analyzed)
          continue;
        std::printf(
            "%d years held against 1, %d balance rows, %s: (a) %.3f s against %.3f s = %.2f x, "
            "(b) %.3f s against %.3f s = %.2f x (at most %.1f: %s)\n",
            f.years, f.balanceRows, Of(f).c_str(), f.run, one.run, f.run / one.run, f.query,
            one.query, f.query / one.query, kMostYearsRatio,
            Verdict(std::max(f.run / one.run, f.query / one.query), kMostYearsRatio));
      }
    }
    if (f.balanceRows <= data::kMaxBalanceRows)
      std::printf(
          "whole run against the balance query, %d balance rows, %d years, %s: (a) %.3f s "
          "against (b) %.3f s = %.2f x (at most %.2f: %s); against the plain scan by the table "
          "%.3f s: %.2f x; outside the query %.0f ms, where the limit leaves %.0f ms and volhost "
          "started and ended with nothing to do (s) takes %.0f ms\n",
          f.balanceRows, f.years, Of(f).c_str(), f.run, f.query, f.run / f.query, kMostRunOverQuery,
          Verdict(f.run / f.query, kMostRunOverQuery), f.tableScan, f.run / f.tableScan,
          (f.run - f.query) * 1000.0, (kMostRunOverQuery - 1.0) * f.query * 1000.0,
          f.start * 1000.0);
    if (f.analyzed)
      std::printf(
          "plans of the declared forms, %d balance rows, %d years, %s: %s\n", f.balanceRows,
          f.years, Of(f).c_str(),
          f.samePlan ? "those of the ledger without statistics" : "other than without statistics");
  }
}

// The whole runs with more balance rows against the one with the fewest on a ledger of the
// same shape, size, years and statistics, measured in turn: the time ratio and the growth of
// the peak memory.
void PrintAgainstFewest(const std::vector<Figures>& size) {
  for (const Figures& f : size) {
    const Figures* fewest = nullptr;
    for (const Figures& other : size)
      if (other.years == f.years && other.analyzed == f.analyzed &&
          (!fewest || other.balanceRows < fewest->balanceRows))
        fewest = &other;
    if (fewest == &f) continue;
    const double ratio = f.run / fewest->run;
    const double growth = static_cast<double>(f.runPeakKiB - fewest->runPeakKiB) / 1024.0;
    std::printf(
        "%d balance rows (%d vouchers) against %d, %s: (a) %.3f s against %.3f s = %.2f x (at "
        "most %.0f: %s), peak %.1f MiB against %.1f MiB = %+.1f MiB (at most %.0f: %s)\n",
        f.balanceRows, f.vouchers, fewest->balanceRows, Of(f).c_str(), f.run, fewest->run, ratio,
        kMostRunRatio, Verdict(ratio, kMostRunRatio), static_cast<double>(f.runPeakKiB) / 1024.0,
        static_cast<double>(fewest->runPeakKiB) / 1024.0, growth, kMostPeakGrowthMiB,
        Verdict(growth, kMostPeakGrowthMiB));
  }
}

// Each posting against the run that made its vouchers, and what SQLite alone takes for its
// writes against the same run.
void PrintPostAgainstRun(const std::vector<Figures>& all) {
  for (const Figures& f : all) {
    const double ratio = f.post / f.run;
    std::printf(
        "post --period of the %d vouchers of %d balance rows, %d years, %s: (p) %.3f s "
        "against (a) %.3f s = %.2f x (at most %.0f: %s); its %zu rows written by SQLite alone "
        "(q) %.3f s = %.2f x (a)\n",
        f.vouchers, f.balanceRows, f.years, Of(f).c_str(), f.post, f.run, ratio, kMostPostRatio,
        Verdict(ratio, kMostPostRatio), f.postRows, f.postFloor, f.postFloor / f.run);
  }
}

void WriteCsv(const std::string& path, const std::vector<Figures>& all) {
  std::ofstream out(path);
  out << "rows,years,balance_rows,vouchers,floor_s,as_written_s,query_s,run_s,set_based_s,"
         "run_peak_kib,post_s,post_peak_kib,shape,analyzed,table_scan_s,index_scan_s,same_plan,"
         "post_floor_s\n";
  for (const Figures& f : all)
    out << f.rows << "," << f.years << "," << f.balanceRows << "," << f.vouchers << "," << f.floor
        << "," << f.asWritten << "," << f.query << "," << f.run << "," << f.setBased << ","
        << f.runPeakKiB << "," << f.post << "," << f.postPeakKiB << "," << f.shape << ","
        << f.analyzed << "," << f.tableScan << "," << f.indexScan << "," << f.samePlan << ","
        << f.postFloor << "\n";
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
  // SQLite runs here as in volhost, without counting its allocations and on the host's
  // allocator, though the benchmark's own connections open before the gateway's.
  if (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK || !sqldb::UseSqliteMemory())
    std::cerr << "warning: SQLite runs on its own allocator here, not on volhost's" << std::endl;
  CLI::App app{"volda_bench: the carry-forward at ledger scale"};
  Settings settings;
  app.add_option("--rows", settings.rows, "KJSNFA rows per year, one ledger per value")
      ->capture_default_str();
  app.add_option("--years", settings.years, "Years per ledger, one ledger per value")
      ->capture_default_str();
  app.add_option("--balance-rows", settings.balanceRows,
                 "Balances to carry forward, one ledger per value (499 fill one voucher)")
      ->capture_default_str();
  app.add_option("--shape", settings.shapes,
                 "Ledger shapes, one ledger per value: many (groups of a few rows, most cleared "
                 "within the year) or few (every row in a group with a balance, many rows each)")
      ->check(CLI::IsMember({"many", "few"}))
      ->capture_default_str();
  app.add_flag("--analyzed", settings.analyzed,
               "Also measure every ledger as a copy with ANALYZE statistics");
  app.add_option("--repeat", settings.repeat, "Runs of each measurement (the best counts)")
      ->capture_default_str();
  app.add_option("--work", settings.work, "Folder for the ledgers")->capture_default_str();
  app.add_option("--bin", settings.binDir, "Folder of volhost (default: this program's)");
  app.add_option("--csv", settings.csv, "Also write the figures to this CSV file");
  app.add_flag("!--no-as-written", settings.asWritten,
               "Skip the balance query as translated, without its declared form");
  app.add_flag("--reuse", settings.reuse, "Keep ledgers left in the folder by an earlier run");
  CLI11_PARSE(app, argc, argv);
  if (settings.repeat < 1) settings.repeat = 1;
  if (settings.binDir.empty()) settings.binDir = ExecutableDir();
  try {
    fs::create_directories(settings.work);
    std::vector<Figures> all;
    std::vector<std::vector<Figures>> sizes;
    for (const std::string& shape : settings.shapes)
      for (std::int64_t rows : settings.rows) {
        sizes.push_back(MeasureSize(settings, shape, rows));
        all.insert(all.end(), sizes.back().begin(), sizes.back().end());
      }
    Print(all);
    std::printf(
        "table, index: count and sum of the closed year's rows by the table and by the year of "
        "the balance index (the floor is the faster); written: (b) as translated, without its "
        "declared form; (b): the balance query through the gateway; (a): volhost run, the whole "
        "process; (c): the same vouchers by set-based SQL; (p): volhost post --period of the "
        "vouchers of (a), the whole process; (q): the writes of (p) made by SQLite alone, one "
        "prepared statement a row in one transaction, from opening the ledger to closing it; (s): "
        "volhost --version, the whole process\n");
    for (const auto& size : sizes) PrintAgainstFewest(size);
    for (const auto& size : sizes) PrintYearsAndQuery(size);
    PrintPostAgainstRun(all);
    DemoRun(settings);
    if (!settings.csv.empty()) WriteCsv(settings.csv, all);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << std::endl;
    return 1;
  }
}
