#pragma once
// The plug-in's own copy of the parameter text that the host hands to StartPlug: one length
// byte, then that many bytes, in a buffer of 256 bytes, so that what the form's start writes
// into its text never reaches the host's.
#include <array>

namespace volda28 {

using PlugInText = std::array<unsigned char, 256>;

// Reads exactly the length byte and the bytes it counts; the rest of the copy is zero. No
// text (nullptr) gives the empty text.
PlugInText CopyPlugInText(const unsigned char* hostText);

}  // namespace volda28
