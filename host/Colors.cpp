// Colours of the control package: Windows colour numbers and the platform's named colours.
#include <QApplication>
#include <QPalette>
#include <map>

#include "host/Controls.h"
#include "host/Errors.h"

namespace host {

namespace {

// The application's palette once there is one, else Qt's default palette.
QPalette CurrentPalette() {
  return QApplication::instance() ? QApplication::palette() : QPalette();
}

}  // namespace

// A TColor holds red in its lowest byte, then green, then blue, the reverse of the usual RRGGBB
// notation: 0x0000FF is red and 0x808000 is teal.
QColor ColorFromTColor(int tcolor) {
  const auto value = static_cast<quint32>(tcolor);
  // A set top byte marks something other than a plain RGB value, such as a Windows system colour,
  // which is a negative number as an int. Those are available by name through NamedColor.
  if ((value & 0xFF000000u) != 0) {
    throw HostError("Not a colour value: " + std::to_string(tcolor));
  }
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

QColor NamedColor(const std::string& name) {
  // Built once, on the first call. Names match exactly, case included, so "clred" falls through to
  // the error at the end.
  static const std::map<std::string, QColor> kFixed = {
      {"clBlack", QColor(0, 0, 0)},        {"clMaroon", QColor(128, 0, 0)},
      {"clGreen", QColor(0, 128, 0)},      {"clOlive", QColor(128, 128, 0)},
      {"clNavy", QColor(0, 0, 128)},       {"clPurple", QColor(128, 0, 128)},
      {"clTeal", QColor(0, 128, 128)},     {"clGray", QColor(128, 128, 128)},
      {"clSilver", QColor(192, 192, 192)}, {"clRed", QColor(255, 0, 0)},
      {"clLime", QColor(0, 255, 0)},       {"clYellow", QColor(255, 255, 0)},
      {"clBlue", QColor(0, 0, 255)},       {"clFuchsia", QColor(255, 0, 255)},
      {"clAqua", QColor(0, 255, 255)},     {"clWhite", QColor(255, 255, 255)},
  };
  if (auto it = kFixed.find(name); it != kFixed.end()) return it->second;
  // System colours follow the platform's palette.
  const QPalette palette = CurrentPalette();
  // Read from the palette on every call, so a colour fetched earlier does not follow a later
  // palette change.
  if (name == "clBtnFace") return palette.color(QPalette::Button);
  if (name == "clWindowText") return palette.color(QPalette::WindowText);
  if (name == "clWindow") return palette.color(QPalette::Base);
  if (name == "clHighlight") return palette.color(QPalette::Highlight);
  if (name == "clHighlightText") return palette.color(QPalette::HighlightedText);
  throw HostError("Unknown colour name: " + name);
}

}  // namespace host
