#pragma once
// Texts of the coded messages. They are data: each plug-in brings a catalogue file,
// <MODULE>.messages beside its library, that the host reads when it loads the module. A line
// holds a code, a tab and the text, in UTF-8; "%s" marks where the caller's arguments go, in
// order; blank lines and lines starting with "#" are skipped. A code may have further lines
// with another number of "%s": a message given that many arguments takes that text. After the
// text, a tab and a kind may follow, which says how the host shows the code's messages
// (information, the default; warning, for a refused input or action; error), and after it a
// tab and a note that the host adds from what it knows ("open-period": the open period).
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/Values.h"

namespace runtime {

enum class MessageKind { kInformation, kWarning, kError };

// The note that says which period is open, and which are closed.
inline constexpr const char* kOpenPeriodNote = "open-period";

// Adds the messages of a catalogue file; a code already known takes the file's texts. Raises
// HostError when the file cannot be read, a line is not "code<TAB>text", or a code has two
// lines with the same number of "%s".
VOLHOST_API void LoadMessageCatalog(const std::string& path);

// The text pattern of `code`: its first line; empty when no catalogue has the code.
VOLHOST_API std::string MessagePattern(const std::string& code);
// The text pattern of `code` for `argumentCount` arguments: its line with that many "%s", else
// its first line; empty when no catalogue has the code.
VOLHOST_API std::string MessagePattern(const std::string& code, std::size_t argumentCount);

// How the host shows the messages of `code`, and the note it adds (empty for none), as its
// catalogue says; information without a note for a code that no catalogue knows.
VOLHOST_API MessageKind MessageKindOf(const std::string& code);
VOLHOST_API std::string MessageNoteOf(const std::string& code);

// Every code the catalogues loaded so far know.
VOLHOST_API std::vector<std::string> KnownMessageCodes();

// The text shown for `code`: its pattern for as many arguments, each "%s" replaced by the next
// argument (a missing argument leaves the slot empty). An unknown code reads "消息 <code>",
// followed by its arguments, so that nothing the caller passed is lost.
VOLHOST_API std::string FormatMessage(const std::string& code, const host::TextList& args);

}  // namespace runtime
