/*
 * Splits setting texts at their first separators and gives nothing back for a malformed one,
 * without raising.
 */
#include "CommandLine.h"

#include <charconv>

namespace volhost {

std::optional<ParameterSetting> ParseParameterSetting(const std::string& text) {
  const std::size_t colon = text.find(':');
  const std::size_t equals = text.find('=');
  // An empty node or key is refused: in 7:=x the equals sign stands right after the colon. An
  // equals sign before the colon fails the same test.
  if (colon == std::string::npos || equals == std::string::npos || colon == 0 ||
      equals <= colon + 1)
    return std::nullopt;
  ParameterSetting setting;
  const char* first = text.data();
  const char* last = text.data() + colon;
  auto [end, error] = std::from_chars(first, last, setting.node);
  // The number must fill the whole text before the colon, so 7x:ID=a is refused.
  if (error != std::errc() || end != last) return std::nullopt;
  setting.key = text.substr(colon + 1, equals - colon - 1);
  setting.value = text.substr(equals + 1);
  return setting;
}

std::optional<ReceivedValue> ParseReceivedValue(const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return std::nullopt;
  return ReceivedValue{text.substr(0, equals), text.substr(equals + 1)};
}

}  // namespace volhost
