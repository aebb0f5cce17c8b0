#pragma once
// The parser's errors in volhost's words: CLI11 says "--type: 1 required TEXT missing", volhost
// "--type takes a value: only the vouchers of this type".
#include <CLI/CLI.hpp>
#include <string>

namespace volhost {

// The sentence for `error`, met while parsing for `command` (the command chosen, else the
// root of the command line).
std::string ParseErrorText(const CLI::ParseError& error, const CLI::App& command);

}  // namespace volhost
