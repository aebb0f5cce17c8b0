/*
 * Checks a period option while the command line is parsed, by trying the first day of its month as
 * a date.
 */
#include "PeriodOption.h"

#include "ledger/OpenPeriod.h"

namespace volhost {

const CLI::Validator& PeriodValidator() {
  static const CLI::Validator validator(
      [](std::string& value) -> std::string {
        // 200412 is tried as 20041201 and accepted, 200413 as 20041301 and refused.
        if (value.size() == 6 && ledger::IsCalendarDate(value + "01")) return {};
        return "'" + value + "' is not a period YYYYMM (a year and a month 01 to 12)";
      },
      "YYYYMM", "PERIOD");
  return validator;
}

CLI::Option* AddPeriodOption(CLI::App* command, std::string& period,
                             const std::string& description) {
  return command->add_option("--period", period, description)->check(PeriodValidator());
}

}  // namespace volhost
