#pragma once
// The windows of the host's partner modules: the calendar (UWCALENDAR) and the voucher
// viewer (VOLDA09).
#include <QDialog>
#include <string>

#include "host/Export.h"

class QCalendarWidget;

namespace runtime {

// A calendar that starts at a date text "YYYYMMDD" (today when the text is not a date).
class VOLHOST_API CalendarDialog : public QDialog {
 public:
  explicit CalendarDialog(const std::string& start, QWidget* parent = nullptr);
  // The selected date, "YYYYMMDD".
  std::string SelectedDate() const;
  QCalendarWidget* Calendar() const { return calendar_; }

 private:
  QCalendarWidget* calendar_;
};

// Runs the calendar; the chosen date, or `current` unchanged when the user cancels.
VOLHOST_API std::string ChooseDate(const std::string& current, QWidget* parent = nullptr);

// Shows a text read-only in a fixed-width font until the user closes it.
VOLHOST_API void ShowTextWindow(const std::string& title, const std::string& text,
                                QWidget* parent = nullptr);

}  // namespace runtime
