#pragma once
// Texts of the coded messages. A text holds "%s" where the caller's arguments go, in order.
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/Values.h"

namespace runtime {

// The text pattern of `code`; empty when the catalog has none.
VOLHOST_API std::string MessagePattern(const std::string& code);

// Every code the catalog knows.
VOLHOST_API std::vector<std::string> KnownMessageCodes();

// The text shown for `code`: its pattern with each "%s" replaced by the next argument (a
// missing argument leaves the slot empty). An unknown code reads "消息 <code>", followed by
// its arguments, so that nothing the caller passed is lost.
VOLHOST_API std::string FormatMessage(const std::string& code, const host::TextList& args);

}  // namespace runtime
