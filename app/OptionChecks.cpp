/*
 * Builds the CLI11 validators for option values. A validator accepts by returning an empty string
 * and refuses by returning a phrase without its subject, since ParseErrorText later puts the
 * option's name in front.
 */
#include "OptionChecks.h"

#include "CommandLine.h"
#include "KnownNames.h"
#include "data/Names.h"
#include "ledger/OpenPeriod.h"

namespace volhost {

// The lambda captures by value because it runs during the parse, long after this call has
// returned.
CLI::Validator AtMostBytes(int bytes, const std::string& what) {
  return CLI::Validator(
      [bytes, what](std::string& value) -> std::string {
        // The limit is inclusive and counts bytes, not characters: with a limit of 20, seven
        // Chinese characters in UTF-8 (21 bytes) are refused.
        if (value.size() <= static_cast<std::size_t>(bytes)) return {};
        return "is at most " + std::to_string(bytes) + " bytes (" + what + "), got " +
               std::to_string(value.size());
      },
      "");
}

CLI::Validator UserId() {
  return AtMostBytes(data::kUserBytes, "the voucher's maker NDA009 and its poster NDA901");
}

CLI::Validator CalendarDate() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        if (ledger::IsCalendarDate(value)) return {};
        return "is a calendar date YYYYMMDD, got '" + value + "'";
      },
      "");
}

CLI::Validator ParameterValue() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const auto setting = ParseParameterSetting(text);
        if (!setting) return {};
        // No ledger is open yet, so no context is passed; Params repeats the check with one.
        return RefusedParameterValue(setting->node, setting->key, setting->value);
      },
      "");
}

}  // namespace volhost
