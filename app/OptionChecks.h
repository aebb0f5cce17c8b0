#pragma once
// Checks of option values that run while the command line is parsed, so that a value the
// ledger or the plug-in cannot take is a bad command line (exit status 2) before any work.
// A refused value reads "--user is at most 20 bytes …".
#include <CLI/CLI.hpp>
#include <string>

namespace volhost {

// A text of at most `bytes` bytes; `what` says where it goes ("the voucher's maker, NDA009").
CLI::Validator AtMostBytes(int bytes, const std::string& what);

// The user's id, as node 1 key ID holds it.
CLI::Validator UserId();

// A calendar date YYYYMMDD.
CLI::Validator CalendarDate();

// NODE:KEY=VALUE whose value its key can hold, when volhost or VOLDA28 reads the key. A text
// of another form passes: the command says what it takes.
CLI::Validator ParameterValue();

}  // namespace volhost
