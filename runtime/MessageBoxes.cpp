#include "runtime/MessageBoxes.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <iostream>
#include <memory>

namespace runtime {

namespace {

QMessageBox* MakeBox(QMessageBox::Icon icon, const std::string& text, QWidget* parent) {
  auto* box = new QMessageBox(icon, QGuiApplication::applicationDisplayName(),
                              QString::fromStdString(text), QMessageBox::Ok, parent);
  box->setTextFormat(Qt::PlainText);
  return box;
}

void Run(QMessageBox* made) {
  const std::unique_ptr<QMessageBox> box(made);
  box->exec();
}

}  // namespace

QMessageBox* MakeMessageBox(const std::string& code, const std::string& text, QWidget* parent) {
  QMessageBox* box = MakeBox(QMessageBox::Information, text, parent);
  box->setInformativeText(QStringLiteral("消息代码：%1").arg(QString::fromStdString(code)));
  return box;
}

QMessageBox* MakeErrorBox(const ErrorReport& report, QWidget* parent) {
  QMessageBox* box = MakeBox(QMessageBox::Critical, report.headline, parent);
  box->setDetailedText(QString::fromStdString(report.detail));
  return box;
}

void ShowMessageBox(const std::string& code, const std::string& text, QWidget* parent) {
  Run(MakeMessageBox(code, text, parent));
}

void ShowErrorBox(const ErrorReport& report, QWidget* parent) {
  std::cerr << ErrorLine(report) << std::endl;
  Run(MakeErrorBox(report, parent));
}

}  // namespace runtime
