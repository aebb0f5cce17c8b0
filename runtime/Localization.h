#pragma once
// The language of the windows. A run speaks the locale that the environment chooses, as POSIX
// orders its variables (LC_ALL, then LC_MESSAGES, then LANG); when they name none, or only the
// C or POSIX locale, it speaks zh_CN. Qt's own texts (standard buttons, the calendar, the file
// and print dialogs) come from Qt's translations for that locale.
#include <functional>
#include <string>

#include "host/Export.h"

class QCoreApplication;

namespace runtime {

// The value of an environment variable, empty when it is not set.
using Environment = std::function<std::string(const char* name)>;

// The locale's name without encoding or modifier: "en_US.UTF-8" -> "en_US", nothing -> "zh_CN".
VOLHOST_API std::string ChosenLocaleName(const Environment& environment);

// Makes the chosen locale Qt's default and installs Qt's translations for it from Qt's
// translations folder. A Chinese locale without them is run in English after a warning on
// standard error. Returns the locale's name.
VOLHOST_API std::string SetUpLocale(QCoreApplication& application);
VOLHOST_API std::string SetUpLocale(QCoreApplication& application, const Environment& environment);

}  // namespace runtime
