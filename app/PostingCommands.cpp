// volhost post, unpost, delete and reverse: posting vouchers into the balances, and undoing them.
// Each writes in one transaction, all of it or nothing.
#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>

#include "Commands.h"
#include "LedgerAccess.h"
#include "LedgerOptions.h"
#include "Messages.h"
#include "OptionChecks.h"
#include "PeriodOption.h"
#include "ledger/Corrections.h"
#include "ledger/Posting.h"
#include "runtime/ListingLanguage.h"

namespace volhost {

namespace {

// Either voucher or period is to be filled, not both; the parser does not enforce this, Post does.
struct PostOptions {
  LedgerLocation ledger;
  std::vector<std::string> voucher;
  std::string period;
  std::string user;
};

// What unpost and delete take: the voucher.
struct DeleteOptions {
  LedgerLocation ledger;
  std::vector<std::string> voucher;
};

// An empty date means that --date was not given; it is handed on empty, and the reversing voucher
// then takes the original's date.
struct ReverseOptions {
  LedgerLocation ledger;
  std::vector<std::string> voucher;
  std::string date;
  std::string user;
};

// Shows how far a long posting has come on standard error: nothing for the first second, then
// a line at most once a second.
class PostingProgressLine : public ledger::PostingProgress {
 public:
  // Called from within the posting, perhaps very often, so a call that comes too early returns
  // after one look at the clock. With calls 0.4, 1.2, 1.9 and 2.3 seconds after the start, lines
  // appear at 1.2 and 2.3: the first moves next_ to 2.2, which silences 1.9. Standard error keeps
  // these lines out of the results on standard output.
  void Advanced(Stage stage, std::size_t done, std::size_t total) override {
    // The steady clock does not jump when the system time is set, which could otherwise silence
    // the lines or bunch them.
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    next_ = now + std::chrono::seconds(1);
    std::cerr << kProgram << ": posting: ";
    switch (stage) {
      case Stage::kReadingVouchers:
        // This stage shows no total, unlike the two others.
        std::cerr << done << " voucher lines read and checked";
        break;
      case Stage::kReadingBalances:
        std::cerr << "balance rows of " << done << " of " << total << " accounts read";
        break;
      case Stage::kWritingBalances:
        std::cerr << done << " of " << total << " balance rows written";
        break;
    }
    std::cerr << std::endl;
  }

 private:
  // Set when the object is made, so the quiet first second starts there. Post makes it after
  // opening the ledger, and the time spent on opening does not count.
  std::chrono::steady_clock::time_point next_ =
      std::chrono::steady_clock::now() + std::chrono::seconds(1);
};

// Used for a single voucher and for each one of a period alike, so both forms of post print the
// same line.
void PrintPosted(const ledger::PostedVoucher& posted) {
  std::cout << "posted " << posted.key.ToString() << " into " << posted.periodKey << ": "
            << posted.lines << (posted.lines == 1 ? " line" : " lines") << ", total "
            << runtime::ShownAmount(posted.total) << "\n";
}

// Printed once for a whole posting: the counts belong to the result, not to a single voucher.
void PrintBalanceRows(const ledger::PostingResult& result) {
  std::cout << "balance rows: " << result.rowsUpdated << " updated, " << result.rowsCreated
            << " created\n";
}

// Settles what to post before it opens the ledger, then takes one of two paths: one voucher by its
// key, or all the unposted ones of a period. Both share the context and the progress line.
int Post(const PostOptions& options) {
  // The two sides are equal when both are given or when neither is, so this one test refuses both
  // mistakes.
  if (options.voucher.empty() == options.period.empty())
    throw CommandLineError("post takes a voucher (TYPE-NO) or --period YYYYMM");
  // Read before the ledger is opened, so an error in the argument comes up before anything is
  // touched. With --period the key stays blank and is not used.
  const auto key =
      options.voucher.empty() ? ledger::VoucherKey{} : VoucherArgument(options.voucher);
  auto gateway = OpenLedger(options.ledger, Access::ReadWrite);
  // User and date are taken once for the whole call, so the vouchers of a period share them even
  // when the posting runs past midnight.
  const ledger::PostingContext context{UserOf(*gateway, options.user), Today()};
  PostingProgressLine progress;
  if (!options.voucher.empty()) {
    const auto result = ledger::PostVoucher(*gateway, key, context, &progress);
    // Not an error: repeating the command ends with the same status as the posting itself. It
    // returns before the balance summary, as there are no changes to count.
    if (result.alreadyPosted) {
      std::cout << key.ToString() << " is posted already\n";
      return kExitDone;
    }
    for (const auto& voucher : result.posted) PrintPosted(voucher);
    PrintBalanceRows(result);
    return kExitDone;
  }
  const auto result = ledger::PostPeriod(*gateway, options.period, context, &progress);
  for (const auto& voucher : result.posted) PrintPosted(voucher);
  // Vouchers that were posted before this call are mentioned only when there was nothing left to
  // post.
  if (!result.posted.empty()) {
    PrintBalanceRows(result);
  } else {
    // For 200412 with three vouchers posted earlier the line reads "no unposted voucher in 200412:
    // 3 are posted already"; with none it ends after the period, so an empty period can be told
    // from a finished one.
    std::cout << "no unposted voucher in " << options.period;
    if (result.postedBefore > 0)
      std::cout << ": " << result.postedBefore
                << (result.postedBefore == 1 ? " is posted already" : " are posted already");
    std::cout << "\n";
  }
  return kExitDone;
}

// Follows the path of Post for one voucher, with neither a user nor a progress line.
int Unpost(const DeleteOptions& options) {
  const auto key = VoucherArgument(options.voucher);
  auto gateway = OpenLedger(options.ledger, Access::ReadWrite);
  const auto result = ledger::UnpostVoucher(*gateway, key);
  // As with a repeated post, finding nothing to do is reported on standard output and ends with
  // kExitDone.
  if (result.notPosted) {
    std::cout << key.ToString() << " is not posted\n";
    return kExitDone;
  }
  for (const auto& voucher : result.posted)
    std::cout << "unposted " << voucher.key.ToString() << " from " << voucher.periodKey << ": "
              << voucher.lines << (voucher.lines == 1 ? " line" : " lines") << ", total "
              << runtime::ShownAmount(voucher.total) << "\n";
  // No count of created rows, unlike after posting: lines come out of rows that are there already.
  std::cout << "balance rows: " << result.rowsUpdated << " updated\n";
  return kExitDone;
}

// DeleteVoucher returns how many lines went with the voucher, which the message reports. The key
// is read before the ledger is opened, as in Unpost and Reverse.
int Delete(const DeleteOptions& options) {
  const auto key = VoucherArgument(options.voucher);
  auto gateway = OpenLedger(options.ledger, Access::ReadWrite);
  const int lines = ledger::DeleteVoucher(*gateway, key);
  std::cout << "deleted " << key.ToString() << " with its " << lines
            << (lines == 1 ? " line\n" : " lines\n");
  return kExitDone;
}

// Creates a second voucher and leaves the posting of it to the user. ReverseVoucher returns the
// key of the new voucher, while key stays that of the original.
int Reverse(const ReverseOptions& options) {
  const auto key = VoucherArgument(options.voucher);
  auto gateway = OpenLedger(options.ledger, Access::ReadWrite);
  const auto reversing =
      ledger::ReverseVoucher(*gateway, key, options.date, UserOf(*gateway, options.user));
  // Names the new voucher twice, the second time inside the command that posts it, because the
  // balances do not change until that is done.
  std::cout << reversing.ToString() << " reverses " << key.ToString()
            << "; it is not posted yet (volhost post " << reversing.ToString() << ")\n";
  return kExitDone;
}

}  // namespace

// Sets up the four commands alike: shared options, the parser's options bound to them, the help,
// and a callback that checks the ledger options before the command opens the ledger.
void AddPostingCommands(CLI::App& root, Commands& commands) {
  // The callback holds a copy of this pointer, which keeps the fields alive for the parser once
  // this function has returned.
  auto post = std::make_shared<PostOptions>();
  CLI::App* postCommand = root.add_subcommand(
      "post", "Post (记账) a voucher, or every unposted voucher of a period, into the balances");
  AddLedgerOptions(postCommand, post->ledger);
  // false here, as --period can stand in for the voucher; the other three commands have no such
  // choice and pass true.
  AddVoucherArgument(postCommand, post->voucher, false);
  AddPeriodOption(postCommand, post->period,
                  "Post every unposted voucher dated in this period, YYYYMM");
  postCommand->add_option("--user", post->user, "Who posts (default: HOSTPARAM node 1 ID)")
      ->check(UserId());
  postCommand->footer(
      "Each line of a voucher is added to the balance row (KJSNFA) of the voucher's period with\n"
      "the same account, currency and auxiliary codes, made where there is none: debit lines to\n"
      "NFA011, NFA015 and NFA017, credit lines to NFA012, NFA016 and NFA018. The voucher is then\n"
      "marked posted (NDA011 = T). Every voucher is checked before anything is written: one\n"
      "that is unbalanced, whose header totals (NDA007, NDA008) differ from its lines, or that\n"
      "is missing or dated in no period is refused, and nothing is written; with --period, one\n"
      "error names every voucher refused. A voucher posted already is said so (exit 0). Of\n"
      "several balance rows of one group and period, the one a fixed rule picks takes the\n"
      "change. A long posting shows its progress on standard error.\n\n"
      "Exit status:\n"
      "  0  posted, or nothing left to post (the voucher or the period is posted already)\n"
      "  1  an error reached the host (a voucher refused, missing or dated in a closed period):\n"
      "     nothing is posted\n"
      "  2  the command line cannot be run\n");
  commands.push_back({postCommand, [postCommand, post] {
                        CheckLedgerOptions(postCommand, post->ledger);
                        return Post(*post);
                      }});

  // Unposting needs nothing but a ledger and a voucher, so it uses the same type as delete, in an
  // object of its own.
  auto unpost = std::make_shared<DeleteOptions>();
  CLI::App* unpostCommand = root.add_subcommand(
      "unpost", "Unpost (反记账) a posted voucher: take its lines out of the balances again");
  AddLedgerOptions(unpostCommand, unpost->ledger);
  AddVoucherArgument(unpostCommand, unpost->voucher, true);
  unpostCommand->footer(
      "Each line comes out of the balance row (KJSNFA) that posting put it in, by the same rule,\n"
      "and the row's amounts are again those before the posting; a row that the posting made\n"
      "stays, at zero. The voucher is marked unposted (NDA011 = F, NDA901 and NDA902 emptied).\n"
      "Its date must lie in an open period. A voucher that has a reversal is refused (delete the\n"
      "reversal first), and so are lines that posting would refuse now. A voucher not posted is\n"
      "said so (exit 0).\n\n"
      "Exit status:\n"
      "  0  unposted, or not posted\n"
      "  1  an error reached the host (a missing voucher, a closed period, a reversal, rows or\n"
      "     lines changed since the posting): nothing is written\n"
      "  2  the command line cannot be run\n");
  commands.push_back({unpostCommand, [unpostCommand, unpost] {
                        CheckLedgerOptions(unpostCommand, unpost->ledger);
                        return Unpost(*unpost);
                      }});

  // Called remove because delete is a keyword in C++.
  auto remove = std::make_shared<DeleteOptions>();
  CLI::App* deleteCommand = root.add_subcommand(
      "delete", "Delete an unposted voucher whole: its header, lines and confirmation");
  AddLedgerOptions(deleteCommand, remove->ledger);
  AddVoucherArgument(deleteCommand, remove->voucher, true);
  deleteCommand->footer(
      "A posted voucher is not deleted but reversed (volhost reverse) or unposted (volhost\n"
      "unpost).\n\n"
      "Exit status:\n"
      "  0  deleted\n"
      "  1  an error reached the host (a posted or missing voucher, or one dated in a closed\n"
      "     period): nothing is deleted\n"
      "  2  the command line cannot be run\n");
  commands.push_back({deleteCommand, [deleteCommand, remove] {
                        CheckLedgerOptions(deleteCommand, remove->ledger);
                        return Delete(*remove);
                      }});

  auto reverse = std::make_shared<ReverseOptions>();
  CLI::App* reverseCommand = root.add_subcommand(
      "reverse",
      "Write an unposted voucher that reverses a posted one (冲销): same lines, "
      "amounts negated");
  AddLedgerOptions(reverseCommand, reverse->ledger);
  AddVoucherArgument(reverseCommand, reverse->voucher, true);
  // CalendarDate checks the text during parsing; whether the date lies in an open period depends
  // on the ledger and is found out when the command runs.
  reverseCommand
      ->add_option("--date", reverse->date,
                   "Date of the reversing voucher, YYYYMMDD (default: the original's)")
      ->check(CalendarDate());
  reverseCommand->add_option("--user", reverse->user, "Who makes it (default: HOSTPARAM node 1 ID)")
      ->check(UserId());
  reverseCommand->footer(
      "The reversing voucher has the original's lines with the amounts and quantities negated,\n"
      "each summary \"冲销 TYPE-NO\" and the original's, and records the original (NDA903,\n"
      "NDA904). A voucher is reversed once: while its reversal is in the ledger, posted or not,\n"
      "another is refused. Posting the reversal takes the original out of the balances.\n\n"
      "Exit status:\n"
      "  0  the reversing voucher is written, not posted yet\n"
      "  1  an error reached the host (an unposted, missing or reversed original, or a date in\n"
      "     no open period): nothing is written\n"
      "  2  the command line cannot be run\n");
  // The ledger options are checked here, after parsing, and not by a validator on a single option.
  commands.push_back({reverseCommand, [reverseCommand, reverse] {
                        CheckLedgerOptions(reverseCommand, reverse->ledger);
                        return Reverse(*reverse);
                      }});
}

}  // namespace volhost
