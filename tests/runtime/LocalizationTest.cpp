/*
 * Checks which locale name is chosen from the environment variables, and that setting it up
 * changes the texts of Qt's own widgets. The choice is tested as a plain function over a table;
 * the setup acts on the application object and the default locale, which the whole process shares.
 * Tests of the setup therefore use a fixture that undoes both afterwards.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>
#include <map>

#include "runtime/Localization.h"
#include "support/QtApp.h"

namespace {

// The map is captured by value, because the returned function outlives the parameter. A name that
// is not in the map gives an empty string, as if the variable were unset.
runtime::Environment With(std::map<std::string, std::string> variables) {
  return [variables](const char* name) {
    auto it = variables.find(name);
    return it == variables.end() ? std::string() : it->second;
  };
}

TEST(Localization, ChineseUnlessTheEnvironmentChoosesALanguage) {
  const struct {
    std::map<std::string, std::string> environment;
    const char* locale;
  } cases[] = {
      {{}, "zh_CN"},
      {{{"LANG", "C"}}, "zh_CN"},
      {{{"LANG", "C.UTF-8"}}, "zh_CN"},
      {{{"LANG", "POSIX"}}, "zh_CN"},
      {{{"LANG", "en_US.UTF-8"}}, "en_US"},
      {{{"LANG", "de_DE@euro"}}, "de_DE"},
      {{{"LANG", "zh_TW.UTF-8"}}, "zh_TW"},
      // LC_ALL wins over LC_MESSAGES, which wins over LANG; the first one set decides.
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr_FR"},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ja_JP.UTF-8"}}, "ja_JP"},
      {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}}, "zh_CN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(runtime::ChosenLocaleName(With(c.environment)), c.locale) << c.locale;
}

// Qt's own texts in the chosen language; the default locale and the translators are put back.
class LocaleSetUp : public testing::Test {
 protected:
  void SetUp() override { testsupport::TestApp(); }
  void TearDown() override {
    // The translators are looked up as children of the application, so one installed without that
    // parent would stay behind for the next test.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
    QLocale::setDefault(QLocale::c());
  }
  // The box is built afresh on each call, so its buttons take their texts from the translators
  // installed at that moment.
  static QString OkText() {
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return buttons.button(QDialogButtonBox::Ok)->text() + "|" +
           buttons.button(QDialogButtonBox::Cancel)->text();
  }
};

TEST_F(LocaleSetUp, ChineseButtonsAndCalendar) {
  EXPECT_EQ(runtime::SetUpLocale(*qApp, With({})), "zh_CN");
  EXPECT_EQ(OkText().toStdString(), "确定|取消");
  // Created after the setup, since a new widget takes the default locale of that time. Qt counts
  // days from Monday as 1.
  QCalendarWidget calendar;
  EXPECT_EQ(calendar.locale().monthName(12).toStdString(), "十二月");
  EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat).toStdString(), "周一");
}

TEST_F(LocaleSetUp, AnotherLanguageWhenChosen) {
  EXPECT_EQ(runtime::SetUpLocale(*qApp, With({{"LANG", "en_GB.UTF-8"}})), "en_GB");
  EXPECT_EQ(OkText().toStdString(), "OK|Cancel");
  EXPECT_EQ(QLocale().monthName(12).toStdString(), "December");
}

}  // namespace
