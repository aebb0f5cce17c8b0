// volhost copy: a whole ledger to another database, a file to a server and back, checked.
#include <chrono>
#include <iostream>
#include <memory>

#include "Commands.h"
#include "LedgerAccess.h"
#include "LedgerOptions.h"
#include "Messages.h"
#include "sql/OdbcConnectionString.h"

namespace volhost {

namespace {

struct CopyOptions {
  LedgerLocation from;
  LedgerLocation to;
  bool force = false;
};

// Shows how far a long copy has come on standard error: nothing for the first second, then a
// line at most once a second.
class CopyProgressLine : public ledger::CopyProgress {
 public:
  void Copied(const std::string& table, std::int64_t done, std::int64_t total) override {
    // The steady clock does not jump when the system time is set, so the gaps between lines stay
    // true.
    const auto now = std::chrono::steady_clock::now();
    // For an object made at 0 s, a call at 0.4 s stays silent; one at 1.2 s prints and puts off
    // the next line to 2.2 s or later.
    if (now < next_) return;
    // Counted from this line and not from the previous due time, so a long pause is not followed
    // by a burst of lines.
    next_ = now + std::chrono::seconds(1);
    std::cerr << kProgram << ": copying: " << table << ": " << done << " of " << total
              << " rows written" << std::endl;
  }

 private:
  // Set when the object is made, so the object belongs right before the start of the copy.
  std::chrono::steady_clock::time_point next_ =
      std::chrono::steady_clock::now() + std::chrono::seconds(1);
};

int Copy(const CopyOptions& options) {
  CopyProgressLine progress;
  // Errors leave by exception, so the summary below is reached only after a finished copy.
  const auto copies = CopyLedger(options.from, options.to, options.force, &progress);
  std::int64_t rows = 0;
  for (const auto& copy : copies) {
    // A column that the target lacks is a warning and not a failure; the exit status stays
    // kExitDone.
    for (const std::string& column : copy.leftOut)
      PrintWarning(copy.table + "." + column +
                   " is not copied: the target's ledger has no such column");
    std::cout << copy.table << ": " << copy.rows << (copy.rows == 1 ? " row\n" : " rows\n");
    rows += copy.rows;
  }
  std::cout << "copied " << DescribeLedger(options.from) << " to " << DescribeLedger(options.to)
            << ": " << rows << " rows in " << copies.size()
            << " tables, each table's rows counted and its amounts summed in both alike\n";
  return kExitDone;
}

// Checks what the parser does not: that a target is given at all and that its text is not empty.
// It runs before Copy touches either ledger.
void CheckTarget(const CLI::App* command, const CopyOptions& options) {
  CheckLedgerOptions(command, options.from);
  // Counts tell an option left out from one given with an empty value, which gets its own message.
  // Both options together were refused by the parser already.
  const bool file = command->count("--to-db") > 0, odbc = command->count("--to-odbc") > 0;
  if (!file && !odbc) throw CommandLineError("--to-db FILE or --to-odbc CONNECTION is required");
  if (file && options.to.file.empty())
    throw CommandLineError("--to-db takes the name of the ledger file, and it is empty");
  if (odbc && options.to.odbc.empty())
    throw CommandLineError(
        "--to-odbc takes a connection string or a data source name, and it is empty");
  // Two passwords would leave open which one counts. Only the target is tested here, as the source
  // has gone through CheckLedgerOptions.
  if (!options.to.passwordFile.empty() && sqldb::HasPassword(options.to.odbc))
    throw CommandLineError(
        "the target's connection string has a password already: give it in one way only");
}

}  // namespace

void AddCopyCommand(CLI::App& root, Commands& commands) {
  auto options = std::make_shared<CopyOptions>();
  CLI::App* copy = root.add_subcommand(
      "copy", "Copy a whole ledger to another database (a file to a server and back), checked");
  AddLedgerOptions(copy, options->from);
  CLI::Option* file =
      copy->add_option("--to-db", options->to.file, "The copy: a ledger file (SQLite)");
  CLI::Option* odbc = copy->add_option(
      "--to-odbc", options->to.odbc,
      "The copy: a database reached through ODBC, a connection string or a data source name");
  // Makes --to-db together with --to-odbc a parse error, so CheckTarget has to deal only with
  // neither being given.
  file->excludes(odbc);
  // A password file without --to-odbc is a parse error, since the password belongs to an ODBC
  // connection.
  copy->add_option("--to-odbc-password-file", options->to.passwordFile,
                   "File whose first line is the password of the target's ODBC connection")
      ->needs(odbc);
  copy->add_flag("--force", options->force,
                 "Replace a ledger that the target holds (never a file of another kind)");
  copy->footer(
      "Every table of the ledger is copied with each column that both ledgers have, row for\n"
      "row; a column that the target lacks is named and left out. The target's ledger tables\n"
      "are made anew and filled in one transaction, which is committed only when each table\n"
      "has as many rows as its source and the same exact sum of each amount column (NUMERIC):\n"
      "a copy that differs leaves the target as it was. A file is made beside its place and\n"
      "renamed into it. A long copy shows its progress on standard error. The password of an\n"
      "ODBC side comes from its connection string, its password file or VOLHOST_ODBC_PASSWORD.\n"
      "Copy while no one writes to the source.\n\n"
      "Exit status:\n"
      "  0  copied and checked\n"
      "  1  an error reached the host (a target that holds a ledger without --force, a file of\n"
      "     another kind, a copy that differs from its source): the target is as it was\n"
      "  2  the command line cannot be run\n");
  // The check must come first, as Copy takes a usable target for granted.
  commands.push_back({copy, [copy, options] {
                        CheckTarget(copy, *options);
                        return Copy(*options);
                      }});
}

}  // namespace volhost
