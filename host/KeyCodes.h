#pragma once
// Key codes as the forms and controls pass them: Windows virtual-key numbers (F2 = 113).
#include <QtGlobal>

#include "host/Export.h"

namespace host {

inline constexpr quint16 kVkF1 = 112;
inline constexpr quint16 kVkF2 = 113;
inline constexpr quint16 kVkF3 = 114;
inline constexpr quint16 kVkF12 = 123;

// The virtual-key number of a Qt key (function keys F1 to F12), 0 for any other key.
VOLHOST_API quint16 VirtualKeyOf(int qtKey);

}  // namespace host
