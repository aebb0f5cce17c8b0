// volhost confirm: the confirmation that a run could not store (it ended with exit status 3),
// stored afterwards for one voucher or for the carry-forward's vouchers of a period.
#include <iostream>
#include <memory>

#include "Commands.h"
#include "LedgerAccess.h"
#include "LedgerOptions.h"
#include "Messages.h"
#include "OptionChecks.h"
#include "PeriodOption.h"
#include "ledger/Confirming.h"
#include "ledger/Parameters.h"

namespace volhost {

namespace {

struct ConfirmOptions {
  LedgerLocation ledger;
  std::vector<std::string> voucher;
  std::string period;
  std::string user;
};

int Confirm(const ConfirmOptions& options) {
  // Both empty or both given makes the two tests equal, so only one way of naming the vouchers
  // passes.
  if (options.voucher.empty() == options.period.empty())
    throw CommandLineError("confirm takes a voucher (TYPE-NO) or --period YYYYMM");
  // Read before the ledger is opened, so a malformed voucher ends as a command-line error with
  // nothing opened.
  const auto key =
      options.voucher.empty() ? ledger::VoucherKey{} : VoucherArgument(options.voucher);
  auto gateway = OpenLedger(options.ledger, Access::ReadWrite);
  // In the period case this holds one blank key, which the search below replaces; the blank key
  // must not reach ConfirmVouchers.
  std::vector<ledger::VoucherKey> keys{key};
  if (options.voucher.empty()) {
    keys = ledger::CarryForwardVouchers(
        *gateway,
        ledger::ExistingPeriodOfKey(*gateway, ledger::CalendarPeriods(*gateway), options.period));
    // Finding none is not an error: nothing is stored and the status is still kExitDone.
    if (keys.empty()) {
      std::cout << "no carry-forward voucher in " << options.period << "\n";
      return kExitDone;
    }
  }
  // Needs the open gateway, because without --user the name comes from the ledger's HOSTPARAM.
  const std::string user = UserOf(*gateway, options.user);
  // The keys go in with one call and not one by one, as the whole set shares a transaction.
  for (const auto& voucher :
       ledger::ConfirmVouchers(*gateway, keys, user, runtime::ConfirmationTimestamp())) {
    // `earlier` is set when a record was there before; the time and user shown are that record's,
    // not those of this call.
    if (voucher.earlier)
      std::cout << voucher.key.ToString() << " was confirmed already, at "
                << voucher.earlier->confirmedAt << " by " << voucher.earlier->user
                << ": left as it is\n";
    else
      std::cout << "confirmed " << voucher.key.ToString() << " by " << user << "\n";
  }
  return kExitDone;
}

}  // namespace

void AddConfirmCommand(CLI::App& root, Commands& commands) {
  auto confirm = std::make_shared<ConfirmOptions>();
  CLI::App* command = root.add_subcommand(
      "confirm",
      "Store the confirmation that a run left undone (exit status 3), for a voucher or the "
      "carry-forward's vouchers of a period");
  AddLedgerOptions(command, confirm->ledger);
  // Not required here, since --period can stand in its place; Confirm checks that one of them is
  // given.
  AddVoucherArgument(command, confirm->voucher, false);
  AddPeriodOption(command, confirm->period,
                  "Every carry-forward voucher (期间损益结转) dated in this period, YYYYMM");
  command->add_option("--user", confirm->user, "Who confirms (default: HOSTPARAM node 1 ID)")
      ->check(UserId());
  command->footer(
      "Stores the record that a run's confirmation stores (HOSTCONFIRM): the voucher's date, the\n"
      "user, the module volda04 and an empty text. A voucher confirmed already keeps its record\n"
      "and is reported. All the vouchers in one transaction.\n\n"
      "Exit status:\n"
      "  0  confirmed, or confirmed already\n"
      "  1  an error reached the host (a missing voucher or period): nothing is stored\n"
      "  2  the command line cannot be run\n");
  commands.push_back({command, [command, confirm] {
                        CheckLedgerOptions(command, confirm->ledger);
                        return Confirm(*confirm);
                      }});
}

}  // namespace volhost
