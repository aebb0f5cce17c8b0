#pragma once
// The options that name the ledger, the same on every command: --db FILE, or --odbc
// CONNECTION with an optional --odbc-password-file.
#include <CLI/CLI.hpp>
#include <string>

#include "CommandLine.h"

namespace volhost {

void AddLedgerOptions(CLI::App* command, LedgerLocation& ledger);

// Raises CommandLineError when the options do not name one ledger.
void CheckLedgerOptions(const CLI::App* command, const LedgerLocation& ledger);

}  // namespace volhost
