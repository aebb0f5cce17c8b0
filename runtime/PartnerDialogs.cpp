/*
 * Lets the user pick a date from a calendar, with dates passing in and out as eight-digit text.
 * The dialog runs modally, and its selection is read only once it was accepted.
 */
#include "runtime/PartnerDialogs.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace runtime {

CalendarDialog::CalendarDialog(const std::string& start, QWidget* parent)
    : QDialog(parent), calendar_(new QCalendarWidget(this)) {
  setWindowTitle(QStringLiteral("日历"));
  QDate date = QDate::fromString(QString::fromStdString(start), QStringLiteral("yyyyMMdd"));
  // A text such as "20240230" parses to an invalid QDate, so today is selected instead.
  calendar_->setSelectedDate(date.isValid() ? date : QDate::currentDate());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Double-clicking a date or pressing Enter on it accepts at once, without the OK button.
  connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(calendar_);
  layout->addWidget(buttons);
}

std::string CalendarDialog::SelectedDate() const {
  return calendar_->selectedDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
}

std::string ChooseDate(const std::string& current, QWidget* parent) {
  CalendarDialog dialog(current, parent);
  return dialog.exec() == QDialog::Accepted ? dialog.SelectedDate() : current;
}

}  // namespace runtime
