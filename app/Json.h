#pragma once
// The pieces of JSON that volhost writes.
#include <string>

namespace volhost {

// A JSON string: quoted, with quotes, backslashes and control characters escaped; UTF-8 passes.
std::string JsonString(const std::string& text);

}  // namespace volhost
