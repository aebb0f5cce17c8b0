// volhost balances: the trial balance (科目余额表) of a period from the posted balances. It
// only reads, and opens the ledger read-only.
#include <iostream>
#include <memory>

#include "Commands.h"
#include "LedgerAccess.h"
#include "LedgerOptions.h"
#include "Messages.h"
#include "PeriodOption.h"
#include "TrialBalanceOutput.h"
#include "ledger/Parameters.h"
#include "ledger/Periods.h"
#include "ledger/TrialBalance.h"
#include "runtime/TrialBalanceText.h"

namespace volhost {

namespace {

// The parser writes into these fields while it reads the command line; Balances reads them only
// afterwards.
struct BalancesOptions {
  LedgerLocation ledger;
  std::string period;  // YYYYMM
  // A code prefix: 66 takes in 6601 and 6602. Empty when --account is not given.
  std::string account;
  bool json = false;
};

int Balances(const BalancesOptions& options) {
  // Opened before the period is looked up, because the calendar setting and the periods themselves
  // are read from the ledger.
  auto gateway = OpenLedger(options.ledger, Access::ReadOnly);
  // The key must name a period of this ledger; otherwise the command ends as an error before any
  // balance is read.
  const ledger::Period period =
      ledger::ExistingPeriodOfKey(*gateway, ledger::CalendarPeriods(*gateway), options.period);
  const auto balance = ledger::ReadTrialBalance(*gateway, period, options.account);
  // Both printers get the same balance, so the flag changes the form of the output and not what is
  // counted.
  if (options.json)
    PrintTrialBalanceJson(balance, std::cout);
  else
    runtime::PrintTrialBalance(balance, std::cout);
  return kExitDone;
}

}  // namespace

void AddBalancesCommand(CLI::App& root, Commands& commands) {
  // Held by shared pointer, since the parser fills these fields and the stored function reads them
  // after this function has returned.
  auto options = std::make_shared<BalancesOptions>();
  CLI::App* balances = root.add_subcommand(
      "balances",
      "The trial balance (科目余额表) of a period: each account's balances, debits and credits");
  AddLedgerOptions(balances, options->ledger);
  AddPeriodOption(balances, options->period, "The period, YYYYMM")->required();
  balances->add_option("--account", options->account,
                       "Only the accounts whose code starts with this text");
  balances->add_flag("--json", options->json,
                     "One JSON object on standard output instead of the table");
  balances->footer(
      "For each account with posted balances (KJSNFA) up to the period: the balance at the\n"
      "start of the year and of the period, the debits (NFA011) and credits (NFA012) of the\n"
      "period and of the year to date, and the closing balance; then the totals, and whether\n"
      "they balance. A balance stands on the side of the account's direction (NBA008),\n"
      "negative when it lies on the other side. Vouchers not posted yet do not count.\n\n" +
      std::string(kListingNote) +
      " --json gives exact amounts.\n\n"
      "Exit status: 0 printed, 1 an error (the ledger cannot be read, or has no such period),\n"
      "2 the command line cannot be run.");
  // The ledger options are checked first, so a command line that cannot be run is refused before
  // the ledger is opened.
  commands.push_back({balances, [balances, options] {
                        CheckLedgerOptions(balances, options->ledger);
                        return Balances(*options);
                      }});
}

}  // namespace volhost
