// volhost periods, close and reopen: the accounting periods, closing the open one (结账) and
// reopening the last closed one (反结账). Listing only reads; closing and reopening each write
// in one transaction.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <iostream>
#include <memory>

#include "Commands.h"
#include "LedgerAccess.h"
#include "LedgerOptions.h"
#include "Messages.h"
#include "OptionChecks.h"
#include "PeriodOption.h"
#include "ledger/Closing.h"
#include "ledger/PeriodList.h"
#include "runtime/Confirmation.h"
#include "runtime/ListingLanguage.h"
#include "runtime/TableText.h"

namespace volhost {

namespace {

// CLI11 fills this during parsing, through references to the fields; the command's callback reads
// it afterwards.
struct PeriodsOptions {
  LedgerLocation ledger;
  bool json = false;
};

// period comes from a required option. An empty user means that none was given, and UserOf then
// works out who closes.
struct CloseOptions {
  LedgerLocation ledger;
  std::string period;
  std::string user;
};

struct ReopenOptions {
  LedgerLocation ledger;
  std::string period;  // optional: the last closed period, as a check
  std::string reason;
  std::string user;
};

// The state for the JSON output. These words do not go through Say, so a script reads the same
// ones whatever the listing language. kLater leaves the switch and shares the final return, which
// gives every path a value.
const char* StateName(ledger::PeriodState state) {
  switch (state) {
    case ledger::PeriodState::kClosed:
      return "closed";
    case ledger::PeriodState::kOpen:
      return "open";
    case ledger::PeriodState::kLater:
      break;
  }
  return "later";
}

// The state for the table, worded by Say in the listing language; PrintPeriodJson uses StateName
// instead.
std::string StateShown(ledger::PeriodState state) {
  switch (state) {
    case ledger::PeriodState::kClosed:
      return runtime::Say("已结账", "closed");
    case ledger::PeriodState::kOpen:
      return runtime::Say("当前期间", "open");
    case ledger::PeriodState::kLater:
      break;
  }
  return runtime::Say("未开始", "not open yet");
}

// Works in two passes: it first turns every period into text cells and measures them, then prints,
// since the width of a column is known only after its last row.
void PrintPeriodTable(const ledger::PeriodListing& listing, std::ostream& out) {
  const std::string headings[] = {
      runtime::Say("期间", "PERIOD"),       runtime::Say("起始日期", "FIRST DAY"),
      runtime::Say("截止日期", "LAST DAY"), runtime::Say("状态", "STATE"),
      runtime::Say("结账人", "CLOSED BY"),  runtime::Say("结账时间", "CLOSED AT")};
  std::vector<std::vector<std::string>> rows;
  // closed is tested before it is read: a period without a closing record gets two empty cells,
  // which the line printer below then drops. The cells must keep the order and the number of the
  // headings.
  for (const auto& listed : listing.periods)
    rows.push_back({listed.period.Key(), listed.period.first, listed.period.last,
                    StateShown(listed.state), listed.closed ? listed.closed->user : "",
                    listed.closed ? listed.closed->at : ""});
  std::size_t widths[std::size(headings)];
  for (std::size_t c = 0; c < std::size(headings); ++c) {
    // Widths are measured with Columns and not size(), because the bytes of a Chinese heading do
    // not match the columns it takes on screen. The widest cell wins and two blanks follow it:
    // under PERIOD, 6 columns, cells no wider than that give a width of 8.
    widths[c] = runtime::Columns(headings[c]);
    for (const auto& row : rows) widths[c] = std::max(widths[c], runtime::Columns(row[c]));
    widths[c] += 2;
  }
  runtime::TableText text(out);
  // Generic because it prints both the array of headings and the vectors of the rows. It indexes
  // by the number of headings, so a row with fewer cells would be read past its end.
  auto line = [&](const auto& cells) {
    // Looks for the last cell that holds text, so that a line does not end in padding. With both
    // closing cells empty, last goes from 5 to 3: cells 0 to 2 are padded and the state is
    // appended bare. It stops at 0, so even an empty row has a cell to append.
    std::size_t last = std::size(headings) - 1;
    while (last > 0 && std::string_view(cells[last]).empty()) --last;
    for (std::size_t c = 0; c < last; ++c) text.Left(cells[c], widths[c]);
    text.Append(cells[last]);
    text.Append("\n");
  };
  line(headings);
  for (const auto& row : rows) line(row);
  text.Append(runtime::Say("当前期间：", "open period: ") + listing.open.Key() + "\n");
  text.Flush();
}

// Builds one object with the list inside it and writes it in Qt's indented form. QJsonObject keeps
// its keys sorted, so the order of the assignments here does not show in the output.
void PrintPeriodJson(const ledger::PeriodListing& listing, std::ostream& out) {
  QJsonArray periods;
  for (const auto& listed : listing.periods) {
    QJsonObject period;
    period["period"] = QString::fromStdString(listed.period.Key());
    period["year"] = QString::fromStdString(listed.period.year);
    period["number"] = QString::fromStdString(listed.period.period);
    period["first"] = QString::fromStdString(listed.period.first);
    period["last"] = QString::fromStdString(listed.period.last);
    period["state"] = StateName(listed.state);
    // Without a closing record both keys are left out, not set to an empty text or null; a reader
    // has to test for them.
    if (listed.closed) {
      period["closedBy"] = QString::fromStdString(listed.closed->user);
      period["closedAt"] = QString::fromStdString(listed.closed->at);
    }
    periods.append(period);
  }
  QJsonObject json;
  json["open"] = QString::fromStdString(listing.open.Key());
  json["calendarMonths"] = listing.calendarMonths;
  json["periods"] = periods;
  out << QJsonDocument(json).toJson().toStdString();
}

// Opens the ledger read-only, as a listing needs no more. kExitDone is the one status returned
// here, so a failure has to leave as an exception.
int ListPeriods(const PeriodsOptions& options) {
  auto gateway = OpenLedger(options.ledger, Access::ReadOnly);
  const ledger::PeriodListing listing = ledger::ListPeriods(*gateway);
  if (options.json)
    PrintPeriodJson(listing, std::cout);
  else
    PrintPeriodTable(listing, std::cout);
  return kExitDone;
}

// The ledger is opened before the user is settled, because UserOf needs the gateway. The line on
// standard output comes after ClosePeriod has returned, so a refusal that throws prints no
// "closed".
int Close(const CloseOptions& options) {
  auto gateway = OpenLedger(options.ledger, Access::ReadWrite);
  // The result is the period that is open afterwards, not the one closed: closing 200411 with
  // 200412 next prints "closed 200411; the open period is now 200412".
  const ledger::Period open = ledger::ClosePeriod(
      *gateway, options.period, {UserOf(*gateway, options.user), runtime::ConfirmationTimestamp()});
  std::cout << "closed " << options.period << "; the open period is now " << open.Key() << "\n";
  return kExitDone;
}

int Reopen(const ReopenOptions& options) {
  auto gateway = OpenLedger(options.ledger, Access::ReadWrite);
  // options.period may be empty here, since --period is optional for this command. The message
  // therefore takes its key from the returned period, which names the one reopened in either case.
  const ledger::Period reopened =
      ledger::ReopenPeriod(*gateway, options.period, options.reason,
                           {UserOf(*gateway, options.user), runtime::ConfirmationTimestamp()});
  std::cout << "reopened " << reopened.Key() << "; it is the open period again\n";
  return kExitDone;
}

// A reason that HOSTCLOSE can hold.
const CLI::Validator& ReasonValidator() {
  // Built on the first call and kept, so the returned reference stays valid for the life of the
  // program.
  static const CLI::Validator validator(
      [](std::string& value) -> std::string {
        // An empty text has no such character either, so "" and a text of blanks and tabs are both
        // refused here.
        if (value.find_first_not_of(" \t") == std::string::npos) return "a reason is required";
        // The limit counts bytes, not characters: a common Chinese character takes 3 in UTF-8, so
        // ten of them count as 30. A reason of exactly kMaxReasonBytes passes.
        if (value.size() > ledger::kMaxReasonBytes)
          return "the reason is " + std::to_string(value.size()) + " bytes long, at most " +
                 std::to_string(ledger::kMaxReasonBytes) + " fit";
        // An empty result is how a CLI11 validator accepts a value; a text is the error.
        return {};
      },
      "TEXT", "REASON");
  return validator;
}

// Shared by the help of close and reopen, the two commands here that write.
constexpr const char* kWritingExitStatus =
    "Exit status: 0 done, 1 an error reached the host or the ledger refused (the message on\n"
    "standard error says why; nothing was written), 2 a bad command line.";

}  // namespace

// Registers each command in the same way: an options object, the parser's options bound to its
// fields, and a callback in commands that checks the ledger options before it does the work.
void AddPeriodCommands(CLI::App& root, Commands& commands) {
  // Shared with the callback below, whose copy keeps the object alive after this function returns;
  // the parser writes into its fields later.
  auto list = std::make_shared<PeriodsOptions>();
  CLI::App* periods = root.add_subcommand(
      "periods", "List the accounting periods with their dates: which is open, which closed");
  AddLedgerOptions(periods, list->ledger);
  periods->add_flag("--json", list->json,
                    "One JSON object on standard output instead of the table");
  periods->footer(
      "The periods are the rows of KJSNAB, or with calendar months (HOSTPARAM 7:CFA005 = T)\n"
      "the months from the first year that holds balances to the open year. The open period\n"
      "is HOSTPARAM 7:CFA002 and 7:CFA003; every period before it is closed.\n\n"
      "Exit status: 0 done, 1 an error reached the host (its message is on standard error),\n"
      "2 a bad command line.");
  commands.push_back({periods, [periods, list] {
                        CheckLedgerOptions(periods, list->ledger);
                        return ListPeriods(*list);
                      }});

  auto close = std::make_shared<CloseOptions>();
  CLI::App* closeCommand = root.add_subcommand(
      "close", "Close the open period (结账): the next period becomes the open one");
  AddLedgerOptions(closeCommand, close->ledger);
  AddPeriodOption(closeCommand, close->period, "The open period, YYYYMM")->required();
  closeCommand->add_option("--user", close->user, "Who closes (default: HOSTPARAM node 1 ID)")
      ->check(UserId());
  // Starts from a std::string because two character pointers cannot be joined with +.
  closeCommand->footer(
      std::string(
          "Only the open period can be closed. It is refused while a voucher dated in it is not\n"
          "posted, and while the profit-and-loss accounts that the carry-forward takes hold a\n"
          "balance for the year to date; with HOSTPARAM 7:CARRYYEAREND = T (carried forward at\n"
          "year end only, 表结法) only the year's last period needs them at zero. Closing moves\n"
          "HOSTPARAM 7:CFA002 and 7:CFA003 to the next period and records who closed the\n"
          "period and when (table HOSTCLOSE).\n\n") +
      kWritingExitStatus);
  commands.push_back({closeCommand, [closeCommand, close] {
                        CheckLedgerOptions(closeCommand, close->ledger);
                        return Close(*close);
                      }});

  auto reopen = std::make_shared<ReopenOptions>();
  CLI::App* reopenCommand = root.add_subcommand(
      "reopen", "Reopen the last closed period (反结账): it becomes the open period again");
  AddLedgerOptions(reopenCommand, reopen->ledger);
  // required() asks only that the option is there; the validator is what turns down a blank
  // reason.
  reopenCommand->add_option("--reason", reopen->reason, "Why it is reopened (recorded)")
      ->required()
      ->check(ReasonValidator());
  AddPeriodOption(reopenCommand, reopen->period,
                  "The period to reopen, YYYYMM: refused unless it is the last closed one");
  reopenCommand->add_option("--user", reopen->user, "Who reopens (default: HOSTPARAM node 1 ID)")
      ->check(UserId());
  reopenCommand->footer(
      std::string("Only the period just before the open period can be reopened; an earlier one\n"
                  "is reopened by reopening those after it first. Who reopened it, when and why\n"
                  "is recorded (table HOSTCLOSE).\n\n") +
      kWritingExitStatus);
  commands.push_back({reopenCommand, [reopenCommand, reopen] {
                        CheckLedgerOptions(reopenCommand, reopen->ledger);
                        return Reopen(*reopen);
                      }});
}

}  // namespace volhost
