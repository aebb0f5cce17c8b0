/*
 * Chooses Chinese or English wording by the locale name's "zh" prefix, and formats amounts for
 * reading.
 */
#include "runtime/ListingLanguage.h"

#include <cstdlib>

#include "runtime/AmountText.h"

namespace runtime {

bool SpeaksChinese(const Environment& environment) {
  return ChosenLocaleName(environment).rfind("zh", 0) == 0;
}

bool SpeaksChinese() {
  // Initialised on the first call only: a later change to the environment does not switch the
  // language mid-run.
  static const bool chinese = SpeaksChinese([](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  });
  return chinese;
}

std::string Say(const char* chinese, const char* english) {
  return SpeaksChinese() ? chinese : english;
}

std::string ShownAmount(const host::Decimal& value) {
  return AmountFigures(value.ToString(), 2, true);
}

}  // namespace runtime
