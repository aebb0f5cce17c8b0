#pragma once
// Texts of the coded messages. They are data: each plug-in brings a catalogue file,
// <MODULE>.messages beside its library, that the host reads when it loads the module. A line
// holds a code, a tab and the text, in UTF-8; "%s" marks where the caller's arguments go, in
// order; blank lines and lines starting with "#" are skipped.
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/Values.h"

namespace runtime {

// Adds the messages of a catalogue file; a code already known takes the file's text. Raises
// HostError when the file cannot be read or a line is not "code<TAB>text".
VOLHOST_API void LoadMessageCatalog(const std::string& path);

// The text pattern of `code`; empty when no catalogue has it.
VOLHOST_API std::string MessagePattern(const std::string& code);

// Every code the catalogues loaded so far know.
VOLHOST_API std::vector<std::string> KnownMessageCodes();

// The text shown for `code`: its pattern with each "%s" replaced by the next argument (a
// missing argument leaves the slot empty). An unknown code reads "消息 <code>", followed by
// its arguments, so that nothing the caller passed is lost.
VOLHOST_API std::string FormatMessage(const std::string& code, const host::TextList& args);

}  // namespace runtime
