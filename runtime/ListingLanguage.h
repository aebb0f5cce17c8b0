#pragma once
// The language of what volhost prints for a reader (listings, headings, results), the same as
// the windows speak: Chinese unless the environment chooses another language (Localization.h).
// Keys, codes and exact numbers in JSON never change with it.
#include <string>

#include "host/Decimal.h"
#include "host/Export.h"
#include "runtime/Localization.h"

namespace runtime {

// Whether the locale that `environment` chooses is a Chinese one.
VOLHOST_API bool SpeaksChinese(const Environment& environment);
// The same for the process's environment, read once.
VOLHOST_API bool SpeaksChinese();

// `chinese` or `english`, as the process's environment chooses.
VOLHOST_API std::string Say(const char* chinese, const char* english);

// An amount in text output, as the voucher shows it: two decimals, half away from zero,
// groups of three digits: "1,184,213.30", "-0.30", "12,500.00".
VOLHOST_API std::string ShownAmount(const host::Decimal& value);

}  // namespace runtime
