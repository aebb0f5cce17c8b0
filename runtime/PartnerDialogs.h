#pragma once
// The calendar of the host's partner module UWCALENDAR (the voucher window of VOLDA09 is
// VoucherWindow.h).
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

}  // namespace runtime
