#include "OptionChecks.h"

#include "CommandLine.h"
#include "KnownNames.h"
#include "data/Names.h"

namespace volhost {

CLI::Validator AtMostBytes(int bytes, const std::string& what) {
  return CLI::Validator(
      [bytes, what](std::string& value) -> std::string {
        if (value.size() <= static_cast<std::size_t>(bytes)) return {};
        return "is at most " + std::to_string(bytes) + " bytes (" + what + "), got " +
               std::to_string(value.size());
      },
      "");
}

CLI::Validator UserId() {
  return AtMostBytes(data::kUserBytes, "the voucher's maker NDA009 and its poster NDA901");
}

CLI::Validator ParameterValue() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const auto setting = ParseParameterSetting(text);
        if (!setting) return {};
        return RefusedParameterValue(setting->node, setting->key, setting->value);
      },
      "");
}

}  // namespace volhost
