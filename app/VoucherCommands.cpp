// volhost voucher and volhost vouchers: one voucher printed whole, or the list of vouchers.
// Both only read, and open the ledger read-only.
#include <iostream>
#include <memory>

#include "Commands.h"
#include "LedgerAccess.h"
#include "LedgerOptions.h"
#include "Messages.h"
#include "OptionChecks.h"
#include "PeriodOption.h"
#include "VoucherListOutput.h"
#include "data/Names.h"
#include "host/Errors.h"
#include "ledger/Parameters.h"
#include "ledger/VoucherKey.h"
#include "ledger/VoucherList.h"
#include "runtime/OutputFile.h"
#include "runtime/VoucherListText.h"
#include "runtime/VoucherPage.h"
#include "runtime/VoucherPrinter.h"

namespace volhost {

namespace {

constexpr const char* kReadingExitStatus =
    "Exit status: 0 printed, 1 an error (the ledger cannot be read, or has no such voucher or\n"
    "period), 2 the command line cannot be run.";

struct VoucherOptions {
  LedgerLocation ledger;
  std::vector<std::string> voucher;  // TYPE-NO, or TYPE and NO
  std::string pdf;                   // the printed page as a PDF file as well
  std::string paper;                 // its paper, by name; A4 landscape when not given
};

struct ListOptions {
  LedgerLocation ledger;
  std::string period;  // YYYYMM
  std::string type;
  bool unposted = false;
  bool json = false;
};

// "a4 (A4 横向（297 × 210 mm）) or voucher (…)".
std::string PaperNames() {
  std::string names;
  const auto& papers = runtime::VoucherPapers();
  for (std::size_t i = 0; i < papers.size(); ++i) {
    // No separator goes before the first name and " or " goes before the last: three papers a, b
    // and c give "a, b or c", and a single one stands alone.
    if (i > 0) names += i + 1 == papers.size() ? " or " : ", ";
    names += papers[i].name;
  }
  return names;
}

// The checks of --pdf and --paper come before the ledger is opened, so a wrong option ends the
// command with nothing printed and no file written.
int PrintOneVoucher(const VoucherOptions& options) {
  const ledger::VoucherKey key = VoucherArgument(options.voucher);
  // Refused before anything is printed: the PDF would take the ledger's place.
  if (!options.pdf.empty() && !options.ledger.file.empty()) {
    // The refusal is thrown again as a command line error with the option's name in front, so that
    // the message tells which argument to change. Without a ledger file among the options there is
    // no path to compare and the check is skipped.
    try {
      runtime::RefuseLedgerAsOutput(options.pdf, {options.ledger.file});
    } catch (const host::HostError& error) {
      throw CommandLineError("--pdf " + std::string(error.what()));
    }
  }
  runtime::VoucherPaper paper = runtime::VoucherPaper::kA4Landscape;
  if (!options.paper.empty()) {
    if (options.pdf.empty())
      throw CommandLineError("--paper is the paper of --pdf: give --pdf FILE");
    // An unknown name is an error that lists the accepted ones; it does not fall back to the A4
    // default set above.
    const auto named = runtime::VoucherPaperNamed(options.paper);
    if (!named)
      throw CommandLineError("--paper takes " + PaperNames() + ", got '" + options.paper + "'");
    paper = *named;
  }
  auto gateway = OpenLedger(options.ledger, Access::ReadOnly);
  // The text goes to standard output first. If the PDF export then throws, the voucher has already
  // been printed although the command fails.
  runtime::PrintVoucher(*gateway, key.type, key.number, std::cout);
  if (!options.pdf.empty())
    runtime::ExportVoucherPdf(*gateway, key.type, key.number, options.pdf, paper);
  return kExitDone;
}

// The options become one filter, and both output forms get the same list, so --json changes only
// how the vouchers are shown, not which ones.
int ListVouchers(const ListOptions& options) {
  auto gateway = OpenLedger(options.ledger, Access::ReadOnly);
  ledger::VoucherFilter filter;
  filter.type = options.type;
  filter.unpostedOnly = options.unposted;
  // The calendar is read only when a period was given; otherwise the filter's period keeps its
  // default.
  if (!options.period.empty()) {
    filter.period =
        ledger::ExistingPeriodOfKey(*gateway, ledger::CalendarPeriods(*gateway), options.period);
  }
  const auto vouchers = ledger::ListVouchers(*gateway, filter);
  if (options.json)
    PrintVoucherJson(vouchers, std::cout);
  else
    runtime::PrintVoucherList(vouchers, std::cout);
  return kExitDone;
}

}  // namespace

// Registers both subcommands, each with its options and an action stored in commands. CLI11 fills
// the option fields while parsing, after this function has returned, so the structs live on the
// heap and are held by shared pointers.
void AddVoucherCommands(CLI::App& root, Commands& commands) {
  auto one = std::make_shared<VoucherOptions>();
  CLI::App* voucher =
      root.add_subcommand("voucher", "Print one voucher: header, lines, confirmation");
  AddLedgerOptions(voucher, one->ledger);
  // The vector takes the voucher as one word or as two. CLI11 only makes sure here that at least
  // one is given; making a type and a number of them is left to VoucherArgument when the command
  // runs.
  voucher
      ->add_option("voucher", one->voucher, "The voucher: TYPE-NO (01-20041200000003) or TYPE NO")
      ->required();
  voucher->add_option("--pdf", one->pdf,
                      "Write the voucher's printed page to this PDF file as well (never over the "
                      "ledger or its journal files; an existing file is replaced whole)");
  voucher->add_option("--paper", one->paper,
                      "The paper of the PDF: a4 (A4 landscape, the default) or voucher (the "
                      "usual voucher paper, 241 x 140 mm)");
  voucher->footer(std::string(kListingNote) + "\n\n" + kReadingExitStatus);
  // The lambda holds a copy of the shared pointer, which keeps the bound fields alive until the
  // action runs; capturing a local by reference would leave it dangling. The ledger options are
  // checked inside the action because their values exist only after parsing.
  commands.push_back({voucher, [voucher, one] {
                        CheckLedgerOptions(voucher, one->ledger);
                        return PrintOneVoucher(*one);
                      }});

  auto list = std::make_shared<ListOptions>();
  CLI::App* vouchers =
      root.add_subcommand("vouchers",
                          "List the vouchers: type and number, date, totals, posted "
                          "state, maker, line count");
  AddLedgerOptions(vouchers, list->ledger);
  AddPeriodOption(vouchers, list->period, "Only the vouchers dated in this period, YYYYMM");
  // This check belongs to the option, so CLI11 applies it during parsing, before the action can
  // open a ledger. Without --type the text stays empty and is handed to the filter like that.
  vouchers->add_option("--type", list->type, "Only the vouchers of this type")
      ->check(AtMostBytes(data::kVoucherTypeBytes, "the voucher type NDA001"));
  vouchers->add_flag("--unposted", list->unposted, "Only the vouchers not posted yet");
  vouchers->add_flag("--json", list->json,
                     "One JSON object on standard output instead of the table");
  vouchers->footer(std::string(kListingNote) + " --json gives exact amounts and fixed keys.\n\n" +
                   kReadingExitStatus);
  // Same ownership as for the single voucher: the action shares the options that the parser fills.
  commands.push_back({vouchers, [vouchers, list] {
                        CheckLedgerOptions(vouchers, list->ledger);
                        return ListVouchers(*list);
                      }});
}

}  // namespace volhost
