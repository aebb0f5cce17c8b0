/*
 * Copies a counted text into a zeroed buffer, which even 255 counted bytes cannot overrun.
 */
#include "plugin/PlugInText.h"

#include <cstring>

namespace volda28 {

PlugInText CopyPlugInText(const unsigned char* hostText) {
  PlugInText text{};
  if (hostText != nullptr) {
    text[0] = hostText[0];
    std::memcpy(text.data() + 1, hostText + 1, hostText[0]);
  }
  return text;
}

}  // namespace volda28
