// StartPlug's copy of the host's parameter text, for any length byte and text: it reads no
// byte beyond what the length byte counts, and the copy holds exactly that text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugin/PlugInText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The host's text in a buffer of exactly its size, so that reading past it is caught.
  const std::size_t length = std::min<std::size_t>(data[0], size - 1);
  std::vector<unsigned char> host(1 + length);
  host[0] = static_cast<unsigned char>(length);
  std::memcpy(host.data() + 1, data + 1, length);
  const std::vector<unsigned char> sent = host;

  volda28::PlugInText copy = volda28::CopyPlugInText(host.data());
  if (copy[0] != length || std::memcmp(copy.data() + 1, host.data() + 1, length) != 0)
    __builtin_trap();
  for (std::size_t i = 1 + length; i < copy.size(); ++i)
    if (copy[i] != 0) __builtin_trap();
  // What the form's start writes stays in the copy.
  std::memset(copy.data(), 0xA5, copy.size());
  if (host != sent) __builtin_trap();
  return 0;
}
