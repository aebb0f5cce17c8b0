#pragma once
// The subcommands of volhost. Each returns the exit status: 0 done, 1 an error reached the
// host (its message is on standard error).
#include <string>

#include "CommandLine.h"

namespace volhost {

int InitLedger(const LedgerLocation& ledger, bool demo, bool force);
// Creates the application object itself, so `argc` and `argv` are the process's.
int RunPlugIn(const RunRequest& request, int& argc, char** argv);
// Prints the voucher; with a `pdf` path, also writes its printed page there (no display needed).
int ShowVoucher(const LedgerLocation& ledger, const std::string& type, const std::string& number,
                const std::string& pdf);

}  // namespace volhost
