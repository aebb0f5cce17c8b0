#pragma once
// The look and the keyboard behaviour that the form design gives the account grid: titles,
// options, line and row colours, and the host colour settings that SetGrid starts from.
#include <QStringList>

#include "host/Controls.h"

namespace volda28 {

// The title font's family: "宋体" when installed, else the first installed of `fallbacks`
// (CJK fonts that render the same texts), else the application's default family.
QString TitleFontFamily(const QStringList& installed, const QStringList& fallbacks);

void ApplyAccountGridDesign(host::TurDBGrid& grid);

}  // namespace volda28
