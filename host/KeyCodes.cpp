/*
 * Maps function keys by their offset from F1: F5 gives 112 + 4 = 116.
 */
#include "host/KeyCodes.h"

#include <Qt>

namespace host {

quint16 VirtualKeyOf(int qtKey) {
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
    return static_cast<quint16>(kVkF1 + (qtKey - Qt::Key_F1));
  }
  return 0;
}

}  // namespace host
