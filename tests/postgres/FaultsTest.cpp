// What goes wrong with a server, and what volhost says of it: a connection that the server ends,
// a server shut down (fast and immediate) and a timeout, while a run writes and while it
// commits; a wrong password, a server that is not there, a database without the ledger. Each
// time one clear error; the exit status says whether the vouchers were committed (1 not, 5 not
// known: the commit's answer was lost and the server could not be asked); the ledger as it was;
// and the next run, once the server is back, works. A commit is held at the server by a
// deferred trigger that sleeps, so that a test can act while COMMIT runs.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

#include "host/Errors.h"
#include "host/PlugIn.h"
#include "plugin/FrmVOLda28.h"
#include "postgres/PostgresFixture.h"
#include "runtime/MessageSink.h"
#include "runtime/RunOutcome.h"
#include "runtime/Session.h"
#include "support/PostgresCluster.h"
#include "support/QtApp.h"
#include "support/VolhostProcess.h"

namespace pgtest {
namespace {

using testsupport::RunVolhost;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Holds the commit of each voucher header at the server for `seconds`: a trigger deferred to the
// commit sleeps there.
void HoldCommits(sqldb::OdbcGateway& ledger, int seconds) {
  ledger.executeNative(
      "create function volda_slow_commit() returns trigger language plpgsql as $$ begin perform "
      "pg_sleep(" +
      std::to_string(seconds) + "); return null; end $$");
  ledger.executeNative(
      "create constraint trigger volda_slow_commit after insert on KJSNDA deferrable initially "
      "deferred for each row execute function volda_slow_commit()");
}

// Thousands of balance rows keep a run writing long enough to be cut off while it does.
void AddBalanceRows(sqldb::OdbcGateway& ledger) {
  ledger.executeNative(
      "insert into KJSNFA (NFA001, NFA002, NFA003, NFA004, NFA006, NFA007, NFA011, NFA012,"
      " NFA015, NFA016) select '6001', '2004', '12', 'RMB', '01', 'Z' || n, 0, 1, 0, 1"
      " from generate_series(1, 6000) as n");
}

// Where a run is, as the server sees its connection.
constexpr const char* kWriting = "query like '%insert into \"#TMPNDB\"%'";
constexpr const char* kCommitting = "query = 'COMMIT' and wait_event = 'PgSleep'";

// The server's process of the connection to `database` that is `where`, once there is one;
// 0 when none came within a minute or `run` ended first.
std::int64_t Await(sqldb::OdbcGateway& admin, const std::string& database, const std::string& where,
                   const QProcess* run = nullptr) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline &&
         (run == nullptr || run->state() != QProcess::NotRunning)) {
    auto found = admin.query(
        "select pid from pg_stat_activity where datname = :D and pid <> pg_backend_pid() and " +
            where,
        {database});
    if (found->next()) return std::get<std::int64_t>(found->value(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

// What the run writes, counted: a voucher half written shows in one of them.
std::string Written(host::Gateway& ledger) {
  std::string counts;
  for (const char* table : {"KJSNDA", "KJSNDB", "HOSTCONFIRM"}) {
    auto cursor = ledger.query(std::string("select count(*) from ") + table);
    cursor->next();
    counts +=
        std::string(table) + " " + std::to_string(std::get<std::int64_t>(cursor->value(0))) + " ";
  }
  return counts;
}

std::unique_ptr<QProcess> StartVolhost(const std::vector<std::string>& args) {
  auto process = std::make_unique<QProcess>();
  QStringList list;
  for (const std::string& arg : args) list << QString::fromStdString(arg);
  process->start(QString::fromStdString(testsupport::VolhostPath()), list);
  return process;
}

std::vector<std::string> CarryForwardOnce(const std::string& connection) {
  return {"run",        "VOLDA28",   "--odbc",    connection,
          "--receive",  "_Parent=X", "--receive", "_ParamValue1=20041231",
          "--headless", "--once"};
}

class ServerFaults : public PostgresLedgerTest {
 protected:
  void SetUp() override {
    PostgresLedgerTest::SetUp();
    if (IsSkipped()) return;
    testsupport::TestApp();
    PutDemoOnServer();
  }
  std::string server() const { return database_->connectionString(); }
  std::int64_t Vouchers() { return Count(*pg_, "KJSNDA"); }
};

TEST_F(ServerFaults, AConnectionEndedByTheServerWhileARunWritesCommitsNothing) {
  AddBalanceRows(*pg_);
  const std::int64_t before = Vouchers();
  auto run = StartVolhost(CarryForwardOnce(server()));
  auto admin = testsupport::OpenPostgresAdmin();
  const std::int64_t pid = Await(*admin, database_->name(), kWriting, run.get());
  ASSERT_NE(pid, 0) << "the run ended before it wrote its working lines";
  admin->query("select pg_terminate_backend(:P)", {static_cast<int>(pid)})->next();
  ASSERT_TRUE(run->waitForFinished(60000));
  const std::string err = run->readAllStandardError().toStdString();
  EXPECT_EQ(run->exitCode(), 1) << err;
  EXPECT_TRUE(Contains(err, "The connection to the database failed or was lost")) << err;
  EXPECT_EQ(Vouchers(), before);

  auto again = RunVolhost(CarryForwardOnce(server()));
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(Vouchers(), before + 13) << "6,000 balance rows and the demo's make 13 vouchers";
}

TEST_F(ServerFaults, AStatementPastTheServersLimitCommitsNothing) {
  const std::int64_t before = Vouchers();
  auto timedOut = RunVolhost(
      CarryForwardOnce(server() + ";ConnSettings={SET statement_timeout = 1; SET search_path = "
                                  "public}"));
  // The run may fail on any statement that takes a millisecond; it says which limit it met.
  if (timedOut.exitCode != 0) {
    EXPECT_EQ(timedOut.exitCode, 1) << timedOut.err;
    EXPECT_TRUE(Contains(timedOut.err, "statement_timeout")) << timedOut.err;
    EXPECT_EQ(Vouchers(), before);
  }
  auto again = RunVolhost(CarryForwardOnce(server()));
  EXPECT_EQ(again.exitCode, timedOut.exitCode == 0 ? 4 : 0) << again.err;
}

// The server answers a COMMIT that it could not do with an error, or ends the connection; a
// commit whose answer the connection loses is asked after on a new one. (PostgreSQL keeps
// statement_timeout off the commit: a commit never runs past it.)
TEST_F(ServerFaults, ACommitTheServerCouldNotDoCommitsNothingAndSaysWhy) {
  struct Case {
    const char* name;
    // What the commit meets at the server, set up before the run.
    std::function<void(sqldb::OdbcGateway& ledger, sqldb::OdbcGateway& other)> arrange;
    // Done while the commit is held, to the run's server process.
    const char* act;
    const char* said;
  };
  const Case cases[] = {
      {"the server ends the connection",
       [](sqldb::OdbcGateway& ledger, sqldb::OdbcGateway&) { HoldCommits(ledger, 30); },
       "select pg_terminate_backend(:P)",
       "says that it rolled the transaction back: nothing of it was committed"},
      {"a lock that the commit waits for past its lock_timeout",
       [](sqldb::OdbcGateway& ledger, sqldb::OdbcGateway& other) {
         ledger.executeNative(
             "create function volda_slow_commit() returns trigger language plpgsql as $$ begin "
             "perform set_config('lock_timeout', '300', true); perform "
             "pg_advisory_xact_lock(4242); return null; end $$");
         ledger.executeNative(
             "create constraint trigger volda_slow_commit after insert on KJSNDA deferrable "
             "initially deferred for each row execute function volda_slow_commit()");
         auto held = other.query("select pg_advisory_lock(4242), 1");
         held->next();
       },
       nullptr, "canceling statement due to lock timeout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto other = database_->Open();
    c.arrange(*pg_, *other);
    const std::string before = Written(*pg_);
    auto run = StartVolhost(CarryForwardOnce(server()));
    if (c.act != nullptr) {
      auto admin = testsupport::OpenPostgresAdmin();
      const std::int64_t pid = Await(*admin, database_->name(), kCommitting, run.get());
      ASSERT_NE(pid, 0) << "the run ended before its commit";
      admin->query(c.act, {static_cast<int>(pid)})->next();
    }
    ASSERT_TRUE(run->waitForFinished(60000));
    const std::string err = run->readAllStandardError().toStdString();
    EXPECT_EQ(run->exitCode(), 1) << err;
    EXPECT_TRUE(Contains(err, c.said)) << err;
    EXPECT_TRUE(Contains(err, "\nfailed: ")) << err;
    EXPECT_EQ(Written(*pg_), before);

    other.reset();
    pg_->executeNative("drop trigger volda_slow_commit on KJSNDA");
    pg_->executeNative("drop function volda_slow_commit()");
    auto again = RunVolhost(CarryForwardOnce(server()));
    EXPECT_EQ(again.exitCode, 0) << again.err;
    pg_->executeNative(
        "delete from KJSNDB where NDB002 in (select NDA002 from KJSNDA where NDA003 = '20041231' "
        "and NDA011 = 'F')");
    pg_->executeNative("delete from HOSTCONFIRM");
    pg_->executeNative("delete from KJSNDA where NDA003 = '20041231' and NDA011 = 'F'");
  }
}

// The server's socket as this process holds it: the connections that open meanwhile.
std::set<int> Sockets() {
  std::set<int> sockets;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(entry.path(), error);
    if (!error && target.string().rfind("socket:", 0) == 0)
      sockets.insert(std::stoi(entry.path().filename().string()));
  }
  return sockets;
}

// The one socket among `now` that was not among `earlier`; -1 when not one.
int NewSocket(const std::set<int>& earlier, const std::set<int>& now) {
  std::vector<int> opened;
  for (int fd : now)
    if (!earlier.count(fd)) opened.push_back(fd);
  return opened.size() == 1 ? opened.front() : -1;
}

// Shuts this side's socket `fd` of the connection to `database` once the server is at its
// commit, so that the commit's answer is lost on the way while the server goes on and commits.
std::thread LoseTheCommitsAnswer(const std::string& database, int fd) {
  return std::thread([database, fd]() {
    auto admin = testsupport::OpenPostgresAdmin();
    if (Await(*admin, database, kCommitting) != 0) ::shutdown(fd, SHUT_RDWR);
  });
}

// The gateway asks on a new connection, waits while the server is still at the commit, and
// learns that it committed; the connection it lost says so from then on.
TEST_F(ServerFaults, ACommitWhoseAnswerIsLostIsLearntOnANewConnection) {
  HoldCommits(*pg_, 2);
  const std::int64_t before = Vouchers();
  const std::set<int> earlier = Sockets();
  sqldb::OdbcOptions options;
  options.connectAgain = [this]() { return database_->Open(); };
  auto writer = database_->Open(options);
  const int fd = NewSocket(earlier, Sockets());
  ASSERT_NE(fd, -1) << "the connection's socket";
  writer->begin();
  writer->execute(
      "insert into KJSNDA (NDA001, NDA002, NDA003, NDA011) values ('01', 'LOST', '20041231', 'F')");
  std::thread cut = LoseTheCommitsAnswer(database_->name(), fd);
  EXPECT_NO_THROW(writer->commit());
  cut.join();
  EXPECT_EQ(Vouchers(), before + 1);
  try {
    writer->query("select count(*) from KJSNDA");
    ADD_FAILURE() << "a lost connection went on";
  } catch (const host::DbError& error) {
    EXPECT_TRUE(Contains(error.what(), "says that the transaction was committed")) << error.what();
  }
}

// A run whose vouchers were committed though the answer was lost: they are made (exit status 3),
// the confirmation after them failed on the lost connection, and the outcome says how to finish.
TEST_F(ServerFaults, ARunWhoseCommitsAnswerIsLostEndsAsMadeWithTheConfirmationToFinish) {
  HoldCommits(*pg_, 2);
  const std::int64_t before = Vouchers();
  const std::set<int> earlier = Sockets();
  sqldb::OdbcOptions options;
  options.connectAgain = [this]() { return database_->Open(); };
  runtime::Session session(database_->Open(options),
                           std::make_unique<runtime::RecordingMessageSink>(), true);
  const int fd = NewSocket(earlier, Sockets());
  ASSERT_NE(fd, -1) << "the session's socket";
  std::ostringstream printout;
  session.SetVoucherOutput(&printout);
  session.SetReceiveValue("_Parent", "X");
  session.SetReceiveValue("_ParamValue1", "20041231");
  std::thread cut = LoseTheCommitsAnswer(database_->name(), fd);
  // As StartPlug starts it, without the balances read ahead on a connection of their own.
  unsigned char text[1] = {0};
  const int result = host::DsPlugIn(&volda28::CreateFrmVOLda28, session.handle(), text);
  cut.join();
  const runtime::RunOutcome outcome = runtime::DecideOutcome(session, result, false);
  const std::string line = runtime::OutcomeLine(outcome);
  EXPECT_EQ(outcome.exitStatus, 3) << line;
  EXPECT_TRUE(Contains(line, "was made (not posted); its confirmation failed")) << line;
  EXPECT_TRUE(Contains(line, "says that the transaction was committed")) << line;
  EXPECT_TRUE(Contains(line, "to finish: volhost confirm 01-")) << line;
  EXPECT_EQ(Vouchers(), before + 1);
}

TEST_F(ServerFaults, AConnectionThatCannotBeMadeIsOneClearError) {
  struct Case {
    const char* name;
    std::string connection;
    std::map<std::string, std::string> environment;
    const char* said;
  };
  std::string noLedger = server();
  noLedger.replace(noLedger.find("Database=" + database_->name()), 9 + database_->name().size(),
                   "Database=postgres");
  const Case cases[] = {
      {"a wrong password",
       server(),
       {{"VOLHOST_ODBC_PASSWORD", "not-the-password"}},
       "password authentication failed"},
      {"no server there",
       server().substr(0, server().find(";Port=")) + ";Port=1;Username=volda",
       {},
       "Connection refused"},
      {"a database without the ledger", noLedger, {}, "is not a volhost ledger: it has no table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = RunVolhost({"vouchers", "--odbc", c.connection}, c.environment);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(Contains(result.err, c.said)) << result.err;
    EXPECT_EQ(result.err.rfind("volhost: error: ", 0), 0u) << result.err;
    EXPECT_EQ(result.err.find("volhost: error: ", 1), std::string::npos) << "one error";
    EXPECT_EQ(result.out, "");
  }
}

// A server shut down under a run, on a cluster of the tests' own: fast (its connections are
// ended) and immediate (the server stops dead, as in a crash), while the run writes and while it
// commits. During the commit the run asks a new connection what became of it, for a while: a
// server back within that time says the commit was rolled back; one that stays down leaves the
// outcome unknown, which the run says (exit status 5). Once the server is back, the ledger is
// as it was and the next run works.
class ServerShutDown : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!testsupport::PostgresConfigured()) return;
    try {
      cluster_ = new testsupport::PostgresCluster;
    } catch (const std::exception& error) {
      problem_ = new std::string(error.what());
    }
  }
  static void TearDownTestSuite() {
    delete cluster_;
    cluster_ = nullptr;
  }
  void SetUp() override {
    VOLDA_REQUIRE_POSTGRES();
    ASSERT_NE(cluster_, nullptr) << (problem_ ? *problem_ : "no cluster");
    testsupport::TestApp();
    ::setenv("VOLHOST_ODBC_PASSWORD", cluster_->password().c_str(), 1);
    demo_ = (std::filesystem::temp_directory_path() /
             ("volpg_shutdown_" + std::to_string(::getpid()) + ".sqlite"))
                .string();
    ASSERT_EQ(RunVolhost({"init", "--db", demo_, "--demo", "--force"}).exitCode, 0);
  }
  void TearDown() override {
    if (!demo_.empty()) std::filesystem::remove(demo_);
    if (cluster_ && !cluster_->running()) cluster_->Up();
  }
  // A new database on the cluster with the demo's ledger.
  std::string NewLedger() {
    const std::string name = "fault_" + std::to_string(++ledgers_);
    cluster_->Open("postgres")->executeNative("CREATE DATABASE " + name);
    EXPECT_EQ(
        RunVolhost({"copy", "--db", demo_, "--to-odbc", cluster_->connectionString(name)}).exitCode,
        0);
    return name;
  }

  static testsupport::PostgresCluster* cluster_;
  static std::string* problem_;
  std::string demo_;
  int ledgers_ = 0;
};

testsupport::PostgresCluster* ServerShutDown::cluster_ = nullptr;
std::string* ServerShutDown::problem_ = nullptr;

TEST_F(ServerShutDown, WhileARunWritesOrCommitsTheExitStatusSaysWhatWasCommitted) {
  enum class Back { kAtOnce, kAfterTheRun };
  struct Case {
    const char* name;
    const char* where;  // kWriting or kCommitting
    const char* mode;
    Back back;
    int exitStatus;
    const char* said;
    const char* outcome;
  };
  const Case cases[] = {
      {"fast while it writes", kWriting, "fast", Back::kAfterTheRun, 1,
       "The connection to the database failed or was lost", "\nfailed: "},
      {"immediate while it writes", kWriting, "immediate", Back::kAfterTheRun, 1,
       "The connection to the database failed or was lost", "\nfailed: "},
      {"fast during the commit, back at once", kCommitting, "fast", Back::kAtOnce, 1,
       "rolled the transaction back", "\nfailed: "},
      {"immediate during the commit, back at once", kCommitting, "immediate", Back::kAtOnce, 1,
       "rolled the transaction back", "\nfailed: "},
      {"immediate during the commit, down until the run gives up", kCommitting, "immediate",
       Back::kAfterTheRun, 5, "whether it committed is not known: the server cannot be reached",
       "\nunknown: the vouchers may have been made or not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string database = NewLedger();
    const std::string connection = cluster_->connectionString(database);
    std::string before;
    {
      auto ledger = cluster_->Open(database);
      if (c.where == kWriting)
        AddBalanceRows(*ledger);
      else
        HoldCommits(*ledger, 30);
      before = Written(*ledger);
    }
    auto run = StartVolhost(CarryForwardOnce(connection));
    {
      auto admin = cluster_->Open("postgres");
      ASSERT_NE(Await(*admin, database, c.where, run.get()), 0) << "the run ended first";
    }
    cluster_->Down(c.mode);
    if (c.back == Back::kAtOnce) cluster_->Up();
    ASSERT_TRUE(run->waitForFinished(120000));
    if (!cluster_->running()) cluster_->Up();
    const std::string err = run->readAllStandardError().toStdString();
    EXPECT_EQ(run->exitCode(), c.exitStatus) << err;
    EXPECT_TRUE(Contains(err, c.said)) << err;
    EXPECT_TRUE(Contains(err, c.outcome)) << err;
    if (c.exitStatus == 5) {
      EXPECT_TRUE(Contains(err, "volhost vouchers --period 200412")) << err;
    }

    auto ledger = cluster_->Open(database);
    EXPECT_EQ(Written(*ledger), before);
    ledger->executeNative("drop trigger if exists volda_slow_commit on KJSNDA");
    auto again = RunVolhost(CarryForwardOnce(connection));
    EXPECT_EQ(again.exitCode, 0) << again.err;
  }
}

}  // namespace
}  // namespace pgtest
