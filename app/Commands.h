#pragma once
// The commands of volhost. Each Add… function declares a command with its options on the
// root of the command line and registers what runs it once the line is parsed; what runs
// returns the exit status (Messages.h), or raises CommandLineError for a command line that
// cannot be run and any other exception for an error.
#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

#include "host/Gateway.h"
#include "ledger/VoucherKey.h"

namespace volhost {

struct Command {
  CLI::App* app;
  std::function<int()> run;
};
using Commands = std::vector<Command>;

// What the help of a listing says of its texts.
inline constexpr const char* kListingNote =
    "Headings are in Chinese unless the environment chooses another language (LC_ALL,\n"
    "LC_MESSAGES, LANG: LANG=en_US.UTF-8 gives English); amounts have two decimals in groups\n"
    "of three.";

// The voucher that the arguments name (TYPE-NO, or TYPE NO); raises CommandLineError.
ledger::VoucherKey VoucherArgument(const std::vector<std::string>& arguments);
// Declares the positional argument that VoucherArgument reads.
void AddVoucherArgument(CLI::App* command, std::vector<std::string>& voucher, bool required);
// The user given (--user), else the ledger's (HOSTPARAM node 1, ID).
std::string UserOf(host::Gateway& gateway, const std::string& given);

void AddInitCommand(CLI::App& root, Commands& commands);
// `argc` and `argv` are the process's: the run makes the application object with them.
void AddRunCommand(CLI::App& root, Commands& commands, int& argc, char** argv);
void AddVoucherCommands(CLI::App& root, Commands& commands);  // voucher, vouchers
void AddParamsCommand(CLI::App& root, Commands& commands);
void AddPostingCommands(CLI::App& root, Commands& commands);  // post, unpost, delete, reverse
void AddConfirmCommand(CLI::App& root, Commands& commands);
void AddPeriodCommands(CLI::App& root, Commands& commands);  // periods, close, reopen
void AddBalancesCommand(CLI::App& root, Commands& commands);
void AddCopyCommand(CLI::App& root, Commands& commands);

}  // namespace volhost
