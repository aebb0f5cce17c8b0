#include "runtime/Localization.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>
#include <iostream>

namespace runtime {

namespace {

constexpr const char* kDefaultLocale = "zh_CN";

// "en_US.UTF-8@euro" -> "en_US"; the C and POSIX locales name no language.
std::string LanguageOf(const std::string& value) {
  const std::string name = value.substr(0, value.find_first_of(".@"));
  if (name == "C" || name == "POSIX") return {};
  return name;
}

std::string ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string ChosenLocaleName(const Environment& environment) {
  // The first variable that is set decides, even when it names the C locale.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = environment(variable);
    if (value.empty()) continue;
    const std::string language = LanguageOf(value);
    return language.empty() ? kDefaultLocale : language;
  }
  return kDefaultLocale;
}

std::string SetUpLocale(QCoreApplication& application) {
  return SetUpLocale(application, ProcessEnvironment);
}

std::string SetUpLocale(QCoreApplication& application, const Environment& environment) {
  const std::string name = ChosenLocaleName(environment);
  const QLocale locale(QString::fromStdString(name));
  QLocale::setDefault(locale);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(&application);
  if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
    // English needs no translation; any other language without one is worth a word.
    if (locale.language() != QLocale::English)
      std::cerr << "warning: Qt's translations for " << name << " are missing in "
                << folder.toStdString() << " (Debian: qt6-translations-l10n)" << std::endl;
  }
  return name;
}

}  // namespace runtime
