#pragma once
// A period on the command line, "YYYYMM": a year from 0001 and a month from 01 to 12. Anything
// else (200413, 000000, 2004-12, 20041) is a bad command line, found while the line is parsed.
#include <CLI/CLI.hpp>
#include <string>

namespace volhost {

// The check of such a value, for any option that takes a period.
const CLI::Validator& PeriodValidator();

// Adds `--period` to `command`, checked with PeriodValidator().
CLI::Option* AddPeriodOption(CLI::App* command, std::string& period,
                             const std::string& description);

}  // namespace volhost
