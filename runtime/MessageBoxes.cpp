/*
 * Builds the host's message boxes and runs them modally. The Make functions only assemble a box
 * and hand it to the caller, who then owns it unless a parent widget does; the Show functions pass
 * the same box to one helper that waits for the answer and deletes it.
 */
#include "runtime/MessageBoxes.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <iostream>
#include <memory>

namespace runtime {

namespace {

QMessageBox* MakeBox(QMessageBox::Icon icon, const std::string& text, QWidget* parent) {
  auto* box = new QMessageBox(icon, QGuiApplication::applicationDisplayName(),
                              QString::fromStdString(text), QMessageBox::Ok, parent);
  // Without this Qt guesses the format, and a text that looks like markup would be rendered
  // instead of shown literally.
  box->setTextFormat(Qt::PlainText);
  return box;
}

void Run(QMessageBox* made) {
  // Deletes the box once it is answered, even when it has a parent; otherwise each box shown would
  // live as long as that parent.
  const std::unique_ptr<QMessageBox> box(made);
  box->exec();
}

}  // namespace

QMessageBox* MakeMessageBox(const std::string& code, const std::string& text, QWidget* parent,
                            MessageKind kind, const std::string& note) {
  const QMessageBox::Icon icon = kind == MessageKind::kError     ? QMessageBox::Critical
                                 : kind == MessageKind::kWarning ? QMessageBox::Warning
                                                                 : QMessageBox::Information;
  QMessageBox* box = MakeBox(icon, text, parent);
  const QString codeLine = QStringLiteral("消息代码：%1").arg(QString::fromStdString(code));
  box->setInformativeText(
      note.empty() ? codeLine : QString::fromStdString(note) + QStringLiteral("\n\n") + codeLine);
  // A note of several clauses reads in lines of a sensible length, not in a narrow column.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout()); grid != nullptr && !note.empty()) {
    const int width = box->fontMetrics().averageCharWidth() * 80;
    // An empty row across all columns, 80 average characters wide, holds the box open; the layout
    // takes ownership of the spacer.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  return box;
}

QMessageBox* MakeErrorBox(const ErrorReport& report, QWidget* parent) {
  QMessageBox* box = MakeBox(QMessageBox::Critical, report.headline, parent);
  box->setDetailedText(QString::fromStdString(report.detail));
  return box;
}

void ShowMessageBox(const std::string& code, const std::string& text, QWidget* parent,
                    MessageKind kind, const std::string& note) {
  Run(MakeMessageBox(code, text, parent, kind, note));
}

void ShowErrorBox(const ErrorReport& report, QWidget* parent) {
  // Written before the box opens, because the next call returns only after the user has answered.
  std::cerr << ErrorLine(report) << std::endl;
  Run(MakeErrorBox(report, parent));
}

}  // namespace runtime
