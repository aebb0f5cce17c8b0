#pragma once
// Loading a plug-in module by name and calling its StartPlug.
#include <cstdint>
#include <string>
#include <vector>

#include "host/Export.h"

namespace runtime {

class Session;

// The entry every plug-in library exports.
using StartPlugFunction = std::int32_t (*)(std::int32_t hostInt, const unsigned char* paramText);
inline constexpr const char* kStartPlugSymbol = "StartPlug";

// Directories searched for lib<MODULE>.so, in order: each directory of VOLHOST_PLUGIN_PATH
// (':'-separated), the directory of the running executable, then the directory of the host's
// own libraries (where an installed volhost keeps its plug-ins).
VOLHOST_API std::vector<std::string> PlugInSearchPath();

// The length-prefixed text handed to StartPlug: one length byte, then the text. Raises
// HostError for a text longer than 255 bytes.
VOLHOST_API std::vector<unsigned char> LengthPrefixedText(const std::string& text);

// Loads lib<module>.so and calls its StartPlug with the session's handle and `paramText`;
// returns what StartPlug returns. The module's message catalogue, <module>.messages in the
// same directory, is read first when there is one. A missing library or symbol raises HostError
// naming it. The library stays loaded for the life of the process.
VOLHOST_API int RunModule(const std::string& module, Session& session,
                          const std::string& paramText);

}  // namespace runtime
