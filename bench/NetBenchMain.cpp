// volda_netbench: the carry-forward on a PostgreSQL server, on the same machine and as far
// away as a network puts it. For every number of balance rows it generates a ledger, moves it
// to a database of the server with `volhost copy`, and times there: PostgreSQL's own plain
// scan of the closed year's rows, and a whole unattended run (`volhost run --odbc`) as a
// process, with its peak memory and its processor time, the server's processor time, and,
// through volda_delayproxy, the same run with every piece of traffic held `--delay-ms` each
// way and the round trips it makes. The runs of all ledgers and delays take turns, and every
// run must write the vouchers that a run on the ledger's file writes.
#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "ChildProcess.h"
#include "LedgerGenerator.h"
#include "SqliteHandle.h"
#include "data/Names.h"
#include "data/Statements.h"
#include "host/Helpers.h"
#include "sql/OdbcConnectionString.h"
#include "sql/OdbcGateway.h"
#include "sql/SqliteGateway.h"

namespace {

namespace fs = std::filesystem;

struct Settings {
  std::int64_t rows = 1000000;
  std::vector<int> balanceRows = {499, 50000};
  std::vector<double> delaysMs = {0, 1, 5};
  int repeat = 3;
  std::string work = "bench-work";
  std::string binDir;
  std::string server;    // ODBC connection string without Database=
  std::string password;  // of the server's role
  std::string pgData;    // the cluster's data folder, for the server's processor time
  std::string csv;
  bool reuse = false;
};

// What a run with the server up to kAwayMs away may take against the same run with it near.
constexpr double kAwayMs = 1.0;
constexpr double kMostAwayRatio = 3.0;
constexpr const char* kVoucherType = "01";

double Best(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The connection string without the attribute `key`, then with it set to `value`.
std::string WithOnly(const std::string& connection, const std::string& key,
                     const std::string& value) {
  std::string kept;
  std::stringstream parts(connection);
  for (std::string part; std::getline(parts, part, ';');) {
    const std::string name = part.substr(0, part.find('='));
    if (part.empty() || strcasecmp(name.c_str(), key.c_str()) == 0) continue;
    kept += part + ";";
  }
  return kept + key + "=" + value;
}

// The processor time of the server's processes that have ended (the postmaster's reaped
// children: each connection's backend once it disconnects), in seconds; -1 when unknown.
double ServerChildrenSeconds(const std::string& pgData) {
  if (pgData.empty()) return -1;
  std::ifstream pidFile(fs::path(pgData) / "postmaster.pid");
  long pid = 0;
  if (!(pidFile >> pid)) return -1;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::stringstream fields(text.substr(close + 2));
  std::vector<std::string> f;
  for (std::string word; fields >> word;) f.push_back(word);
  // After the name: state is field 3 of stat(5), cutime 16 and cstime 17.
  if (f.size() < 15) return -1;
  return static_cast<double>(std::stoll(f[13]) + std::stoll(f[14])) /
         static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waits until no connection to `database` is left and the server has reaped its backends, so
// that the processor time of those that ended is counted.
void AwaitBackendsEnded(host::Gateway& admin, const std::string& database) {
  for (int tries = 0; tries < 500; ++tries) {
    auto left =
        admin.query("select count(*) from pg_stat_activity where datname = :DB", {database});
    left->next();
    const host::DbValue& v = left->value(0);
    const auto* n = std::get_if<std::int64_t>(&v);
    if (n && *n == 0) break;
    usleep(10000);
  }
  usleep(20000);
}

// volda_delayproxy as a child of this process, between volhost and the server.
class Proxy {
 public:
  Proxy(const std::string& program, const std::string& serverPort, double delayMs,
        const std::string& report)
      : report_(report) {
    fs::remove(report_);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("cannot make a pipe for the proxy");
    char delay[32];
    std::snprintf(delay, sizeof delay, "%g", delayMs);
    const std::vector<std::string> args = {program,      "--to",     "127.0.0.1:" + serverPort,
                                           "--delay-ms", delay,      "--report",
                                           report_,      "--listen", "0"};
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot start the proxy");
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    char line[64] = {};
    const ssize_t n = read(out[0], line, sizeof line - 1);
    close(out[0]);
    if (n <= 0 || std::sscanf(line, "port %d", &port_) != 1)
      throw std::runtime_error("the proxy did not start: " + program);
  }
  ~Proxy() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Proxy(const Proxy&) = delete;
  Proxy& operator=(const Proxy&) = delete;

  int port() const { return port_; }

  // The round trips of the connections closed since the last call; waits a while for those
  // still open, whose end the proxy passes on after its delay.
  long long TakeTurns() {
    long long turns = 0;
    for (int waited = 0; waited < 500; ++waited) {
      std::ifstream in(report_);
      int opened = 0, closed = 0;
      turns = 0;
      for (std::string word; in >> word;) {
        if (word == "open") {
          in >> word;
          ++opened;
        } else if (word == "close") {
          std::string id, label;
          long long count = 0;
          in >> id >> label >> count;
          turns += count;
          ++closed;
        }
      }
      if (opened == closed) break;
      usleep(10000);
    }
    fs::remove(report_);
    return turns;
  }

 private:
  std::string report_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// One ledger: its file and its database on the server.
struct Ledger {
  int balanceRows = 0;
  std::string file;
  std::string database;
  std::string connection;  // to its database, without the password
  std::string first, last, date;
  std::string before;    // the last voucher number before the runs, which leave none behind
  std::string vouchers;  // what a run on the file writes
};

struct Figures {
  int balanceRows = 0;
  double delayMs = 0;
  int vouchers = 0;
  double scan = 0;  // PostgreSQL's plain scan of the closed year, near
  std::vector<double> queries;
  double query = 0;  // the balance query through the gateway, every row read, near
  std::vector<double> runs;
  double run = 0;
  double cpu = 0;     // volhost's processor time in the best run
  double server = 0;  // the server's in that run; -1 unknown
  long peakKiB = 0;
  long long turns = -1;  // round trips of a run, through the proxy
};

std::unique_ptr<sqldb::OdbcGateway> Open(const Settings& s, const std::string& connection) {
  sqldb::OdbcOptions options;
  options.password = s.password;
  return sqldb::OpenOdbcGateway(connection, options);
}

// The vouchers after `after` as text: every header's totals and every line's values, in order.
std::string Vouchers(host::Gateway& db, const std::string& after) {
  std::string out;
  const auto add = [&](host::Cursor& rows) {
    while (rows.next()) {
      for (std::size_t c = 0; c < rows.fields().size(); ++c) {
        const host::DbValue& v = rows.value(c);
        if (const auto* i = std::get_if<std::int64_t>(&v)) {
          out += std::to_string(*i);
        } else if (const auto* d = std::get_if<double>(&v)) {
          char text[40];
          std::snprintf(text, sizeof text, "%.4f", *d);
          out += text;
        } else if (const auto* t = std::get_if<std::string>(&v)) {
          out += *t;
        } else {
          out += "<null>";
        }
        out += '|';
      }
      out += '\n';
    }
  };
  add(
      *db.query("select NDA002, NDA007, NDA008 from KJSNDA where NDA001 = :TYPE and NDA002 > "
                ":AFTER order by NDA002",
                {std::string(kVoucherType), after}));
  add(
      *db.query("select NDB002, NDB003, NDB004, NDB005, NDB006, NDB007, NDB008, NDB009, NDB010,"
                " NDB011, NDB012, NDB013, NDB014, NDB015, NDB016, NDB017, NDB018, NDB019, NDB020,"
                " NDB021, NDB022, NDB027 from KJSNDB where NDB001 = :TYPE and NDB002 > :AFTER"
                " order by NDB002, NDB003",
                {std::string(kVoucherType), after}));
  return out;
}

void RemoveVouchers(host::Gateway& db, const std::string& after) {
  db.begin();
  for (const char* sql : {"delete from HOSTCONFIRM where CNF001 = :TYPE and CNF002 > :AFTER",
                          "delete from KJSNDB where NDB001 = :TYPE and NDB002 > :AFTER",
                          "delete from KJSNDA where NDA001 = :TYPE and NDA002 > :AFTER"})
    db.execute(sql, {std::string(kVoucherType), after});
  db.commit();
}

std::int64_t LineCount(host::Gateway& db, const std::string& after) {
  auto rows = db.query("select count(*) from KJSNDB where NDB001 = :TYPE and NDB002 > :AFTER",
                       {std::string(kVoucherType), after});
  rows->next();
  const host::DbValue& v = rows->value(0);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  return static_cast<std::int64_t>(std::get<double>(v));
}

std::string LastVoucher(host::Gateway& db) {
  auto last =
      db.query("select max(NDA002) from KJSNDA where NDA001 = :TYPE", {std::string(kVoucherType)});
  if (!last->next()) return {};
  const auto* text = std::get_if<std::string>(&last->value(0));
  return text ? *text : "";
}

std::int64_t Count(host::Gateway& db, const std::string& sql) {
  auto rows = db.query(sql);
  if (!rows->next()) return -1;
  const host::DbValue& v = rows->value(0);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
  return -1;
}

bench::ChildRun Volhost(const Settings& s, const std::vector<std::string>& args,
                        const std::string& what) {
  const std::string output = (fs::path(s.work) / "volhost-net.txt").string();
  const auto run = bench::RunChild((fs::path(s.binDir) / "volhost").string(), args, output);
  if (run.exitCode != 0) {
    std::ifstream in(output);
    throw std::runtime_error(
        what + " ended with " + std::to_string(run.exitCode) + ":\n" +
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  return run;
}

std::vector<std::string> RunArgs(const std::vector<std::string>& ledger, const Ledger& l) {
  std::vector<std::string> args = {"run", "VOLDA28"};
  args.insert(args.end(), ledger.begin(), ledger.end());
  for (const std::string& value : {std::string("_Parent=BENCH"), "_ParamValue1=" + l.date}) {
    args.push_back("--receive");
    args.push_back(value);
  }
  args.push_back("--headless");
  return args;
}

// The ledger's file (generated unless kept from before), its vouchers as a run on the file
// writes them, and its copy on the server, analyzed as autovacuum would leave it.
Ledger MakeLedger(const Settings& s, int balanceRows) {
  Ledger l;
  l.balanceRows = balanceRows;
  bench::LedgerShape shape;
  shape.rowsPerYear = s.rows;
  shape.balanceRows = balanceRows;
  const std::string name =
      "ledger-many-" + std::to_string(s.rows) + "x1-" + std::to_string(balanceRows) + "b";
  l.file = (fs::path(s.work) / (name + ".sqlite")).string();
  if (!s.reuse || !fs::exists(l.file)) {
    const auto summary = bench::GenerateLedger(l.file, shape, true);
    std::cout << "# " << l.file << ": " << summary.rows << " rows, " << summary.groups
              << " account groups" << std::endl;
  }
  const std::string year = std::to_string(shape.closedYear);
  l.first = year + "01";
  l.last = year + "12";
  l.date = bench::TransferDate(shape);
  {
    auto file = sqldb::OpenSqliteGateway(l.file);
    l.before = LastVoucher(*file);
    RemoveVouchers(*file, l.before);
  }
  Volhost(s, RunArgs({"--db", l.file}, l), "volhost run on " + l.file);
  {
    auto file = sqldb::OpenSqliteGateway(l.file);
    l.vouchers = Vouchers(*file, l.before);
    RemoveVouchers(*file, l.before);
  }

  const std::string database =
      "volda_net_" + std::to_string(s.rows) + "_" + std::to_string(balanceRows);
  l.database = database;
  l.connection = WithOnly(s.server, "Database", database);
  const std::int64_t rows = [&] {
    auto file = sqldb::OpenSqliteGateway(l.file);
    return Count(*file, "select count(*) from KJSNFA");
  }();
  bool present = false;
  if (s.reuse) {
    try {
      auto db = Open(s, l.connection);
      present = Count(*db, "select count(*) from KJSNFA") == rows && LastVoucher(*db) == l.before;
    } catch (const std::exception&) {
      present = false;  // no such database yet
    }
  }
  if (!present) {
    {
      auto admin = Open(s, WithOnly(s.server, "Database", "postgres"));
      admin->executeNative("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
      admin->executeNative("CREATE DATABASE " + database);
    }
    const double seconds = Seconds([&] {
      Volhost(s, {"copy", "--db", l.file, "--to-odbc", l.connection}, "volhost copy");
    });
    Open(s, l.connection)->executeNative("VACUUM ANALYZE");
    std::cout << "# " << database << ": " << rows << " rows copied in " << seconds << " s"
              << std::endl;
  }
  return l;
}

// PostgreSQL's own count and sum of the closed year's rows, over the balance query's range.
double PlainScan(const Settings& s, const Ledger& l) {
  auto db = Open(s, l.connection);
  const std::string sql =
      "select count(*), sum(NFA011-NFA012) from KJSNFA where NFA002 || NFA003 between :FIRST and "
      ":LAST";
  db->query(sql, {l.first, l.last})->next();  // the table into the server's cache
  std::vector<double> times;
  for (int r = 0; r < std::max(s.repeat, 3); ++r)
    times.push_back(Seconds([&] { db->query(sql, {l.first, l.last})->next(); }));
  return Best(times);
}

// The balance query as the plug-in builds it, through the gateway, every row read.
double BalanceQuery(const Settings& s, const Ledger& l) {
  const host::SqlStatement select =
      host::GenStartEndSQL(data::kSelectBalances, data::kPeriodKeyExpression, l.first, l.last) +
      data::kGroupBalances + data::kHavingBalances;
  auto db = Open(s, l.connection);
  return Seconds([&] {
    auto rows = db->query(select.text, select.params);
    while (rows->next()) {
    }
  });
}

const char* Verdict(double ratio, double most) { return ratio <= most ? "met" : "over"; }

void Print(const std::vector<Figures>& all) {
  std::printf("%8s %8s %8s %9s %9s %9s %9s %9s %10s %10s %9s %10s %11s %9s\n", "balances",
              "vouchers", "delay ms", "scan s", "(b) s", "run s", "run/scan", "cpu s", "server s",
              "network s", "(a) MiB", "round trips", "per balance", "vs near");
  for (const Figures& f : all) {
    const Figures* near = nullptr;
    const Figures* fewest = nullptr;
    for (const Figures& o : all) {
      if (o.balanceRows == f.balanceRows && o.delayMs == 0) near = &o;
      if (o.delayMs == f.delayMs && (!fewest || o.balanceRows < fewest->balanceRows)) fewest = &o;
    }
    char perRow[32] = "-", turns[32] = "-", server[32] = "-", network[32] = "-";
    if (f.turns >= 0) std::snprintf(turns, sizeof turns, "%lld", f.turns);
    if (f.turns >= 0 && fewest && fewest != &f && fewest->turns >= 0)
      std::snprintf(
          perRow, sizeof perRow, "%.4f",
          static_cast<double>(f.turns - fewest->turns) / (f.balanceRows - fewest->balanceRows));
    if (f.server >= 0) std::snprintf(server, sizeof server, "%.3f", f.server);
    if (f.turns >= 0)
      std::snprintf(network, sizeof network, "%.3f",
                    static_cast<double>(f.turns) * 2 * f.delayMs / 1000.0);
    char query[32] = "-";
    if (f.query > 0) std::snprintf(query, sizeof query, "%.3f", f.query);
    std::printf("%8d %8d %8g %9.3f %9s %9.3f %9.2f %9.3f %10s %10s %9.1f %10s %11s %9.2f\n",
                f.balanceRows, f.vouchers, f.delayMs, f.scan, query, f.run, f.run / f.scan, f.cpu,
                server, network, static_cast<double>(f.peakKiB) / 1024.0, turns, perRow,
                near ? f.run / near->run : 0.0);
  }
  std::printf(
      "scan: PostgreSQL's count and sum of the closed year's rows, near; (b): the balance "
      "query through the gateway, every row read, near; run: volhost run "
      "--odbc, the whole process, the best of its runs; cpu: its processor time; server: the "
      "processor time of the server's backends meanwhile (all of the cluster's, parallel workers "
      "included); network: the round trips times the delay both ways; round trips: "
      "those of the run through the proxy; per balance: what a balance row adds to them against "
      "the fewest balance rows; vs near: the run against the same with the server near\n");
  for (const Figures& f : all) {
    if (f.delayMs == 0) continue;
    for (const Figures& near : all) {
      if (near.balanceRows != f.balanceRows || near.delayMs != 0) continue;
      const double ratio = f.run / near.run;
      char verdict[64] = "";
      if (f.delayMs <= kAwayMs)
        std::snprintf(verdict, sizeof verdict, " (at most %.0f: %s)", kMostAwayRatio,
                      Verdict(ratio, kMostAwayRatio));
      std::printf("%d balance rows, the server %g ms away: %.3f s against %.3f s near = %.2f x%s\n",
                  f.balanceRows, f.delayMs, f.run, near.run, ratio, verdict);
    }
  }
}

void WriteCsv(const std::string& path, std::int64_t rows, const std::vector<Figures>& all) {
  std::ofstream out(path);
  out << "rows_of_year,balance_rows,vouchers,delay_ms,scan_s,query_s,run_s,cpu_s,server_s,run_peak_"
         "kib,"
         "round_trips\n";
  for (const Figures& f : all)
    out << rows << "," << f.balanceRows << "," << f.vouchers << "," << f.delayMs << "," << f.scan
        << "," << f.query << "," << f.run << "," << f.cpu << "," << f.server << "," << f.peakKiB
        << "," << f.turns << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  s.server = Variable("VOLDA_TEST_PG");
  s.password = Variable("VOLDA_TEST_PG_PASSWORD");
  if (!Variable("VOLDA_PG_DIR").empty()) s.pgData = Variable("VOLDA_PG_DIR") + "/data";
  CLI::App app{"volda_netbench: the carry-forward on a PostgreSQL server, near and away"};
  app.add_option("--rows", s.rows, "KJSNFA rows of the closed year")->capture_default_str();
  app.add_option("--balance-rows", s.balanceRows, "Balances to carry forward, a ledger each")
      ->capture_default_str();
  app.add_option("--delay-ms", s.delaysMs,
                 "How far away the server is, each way (0: near, no proxy), a run each")
      ->capture_default_str();
  app.add_option("--repeat", s.repeat, "Runs of each measurement (the best counts)")
      ->capture_default_str();
  app.add_option("--work", s.work, "Folder for the ledgers' files")->capture_default_str();
  app.add_option("--bin", s.binDir,
                 "Folder of volhost and volda_delayproxy (default: this "
                 "program's)");
  app.add_option("--server", s.server,
                 "ODBC connection string to the server without Database= (default: "
                 "VOLDA_TEST_PG); the password in VOLDA_TEST_PG_PASSWORD");
  app.add_option("--pg-data", s.pgData,
                 "The server's data folder, for its processor time (default: VOLDA_PG_DIR/data)");
  app.add_option("--csv", s.csv, "Also write the figures to this CSV file");
  app.add_flag("--reuse", s.reuse, "Keep the ledgers' files and databases left by an earlier run");
  CLI11_PARSE(app, argc, argv);
  if (s.server.empty()) {
    std::cout << "volda_netbench: no server: VOLDA_TEST_PG is not set (eval \"$(scripts/"
                 "pg-cluster.sh start)\" starts one)"
              << std::endl;
    return 77;
  }
  if (s.repeat < 1) s.repeat = 1;
  // volhost's children find the password where its users put it; set before the launcher.
  if (!s.password.empty()) ::setenv("VOLHOST_ODBC_PASSWORD", s.password.c_str(), 1);
  bench::StartLauncher();
  if (s.binDir.empty()) s.binDir = fs::canonical("/proc/self/exe").parent_path().string();
  try {
    fs::create_directories(s.work);
    const std::string port = sqldb::AttributeValue(s.server, "Port").value_or("5432");
    std::vector<Ledger> ledgers;
    for (int b : s.balanceRows) ledgers.push_back(MakeLedger(s, b));
    std::vector<std::unique_ptr<Proxy>> proxies;
    std::vector<Figures> all;
    for (const Ledger& l : ledgers) {
      const double scan = PlainScan(s, l);
      for (double d : s.delaysMs) {
        Figures f;
        f.balanceRows = l.balanceRows;
        f.delayMs = d;
        f.scan = scan;
        all.push_back(f);
      }
    }
    for (double d : s.delaysMs)
      proxies.push_back(d > 0 ? std::make_unique<Proxy>(
                                    (fs::path(s.binDir) / "volda_delayproxy").string(), port, d,
                                    (fs::path(s.work) / "proxy-report.txt").string() +
                                        std::to_string(proxies.size()))
                              : nullptr);
    auto admin = Open(s, WithOnly(s.server, "Database", "postgres"));
    for (int r = 0; r < s.repeat; ++r) {
      for (std::size_t i = 0; i < ledgers.size(); ++i) {
        const Ledger& l = ledgers[i];
        for (std::size_t k = 0; k < s.delaysMs.size(); ++k) {
          Figures& f = all[i * s.delaysMs.size() + k];
          {
            auto db = Open(s, l.connection);
            RemoveVouchers(*db, l.before);
          }
          const std::string connection =
              proxies[k] ? WithOnly(WithOnly(l.connection, "Servername", "127.0.0.1"), "Port",
                                    std::to_string(proxies[k]->port()))
                         : l.connection;
          if (!proxies[k]) f.queries.push_back(BalanceQuery(s, l));
          AwaitBackendsEnded(*admin, l.database);
          const double serverBefore = ServerChildrenSeconds(s.pgData);
          const auto run = Volhost(s, RunArgs({"--odbc", connection}, l), "volhost run --odbc");
          AwaitBackendsEnded(*admin, l.database);
          const double serverAfter = ServerChildrenSeconds(s.pgData);
          if (proxies[k]) f.turns = proxies[k]->TakeTurns();
          const bool best = f.runs.empty() || run.seconds < Best(f.runs);
          f.runs.push_back(run.seconds);
          f.peakKiB = std::max(f.peakKiB, run.peakKiB);
          if (best) {
            f.cpu = run.cpuSeconds;
            f.server = serverBefore < 0 ? -1 : serverAfter - serverBefore;
          }
          auto db = Open(s, l.connection);
          const std::string written = Vouchers(*db, l.before);
          if (written != l.vouchers)
            throw std::runtime_error("the vouchers of " + std::to_string(l.balanceRows) +
                                     " balance rows on the server differ from those on the file");
          f.vouchers = static_cast<int>(std::count(written.begin(), written.end(), '\n') -
                                        LineCount(*db, l.before));
        }
      }
    }
    for (Figures& f : all) {
      f.run = Best(f.runs);
      if (!f.queries.empty()) f.query = Best(f.queries);
    }
    for (const Ledger& l : ledgers) RemoveVouchers(*Open(s, l.connection), l.before);
    Print(all);
    if (!s.csv.empty()) WriteCsv(s.csv, s.rows, all);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << std::endl;
    return 1;
  }
}
