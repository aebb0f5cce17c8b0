/*
 * Checks that a calendar dialog turns its start text into the selected date, falls back to today
 * when the text is no valid yyyyMMdd date, and reports a later selection in the same form.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDate>

#include "runtime/PartnerDialogs.h"
#include "support/QtApp.h"

namespace {

TEST(CalendarDialog, StartsAtTheGivenDateOrToday) {
  testsupport::TestApp();
  const std::string today = QDate::currentDate().toString("yyyyMMdd").toStdString();
  const struct {
    const char* start;
    std::string expected;
  } cases[] = {
      {"20040131", "20040131"},
      {"20040229", "20040229"},
      {"20040230", today},  // not a date
      {"", today},
      {"2004/01/31", today},
  };
  for (const auto& c : cases) {
    runtime::CalendarDialog dialog(c.start);
    EXPECT_EQ(dialog.SelectedDate(), c.expected) << c.start;
  }
  runtime::CalendarDialog dialog("20040131");
  // Selecting on the widget itself shows that SelectedDate follows the calendar after
  // construction.
  dialog.Calendar()->setSelectedDate(QDate(2004, 2, 15));
  EXPECT_EQ(dialog.SelectedDate(), "20040215");
}

}  // namespace
