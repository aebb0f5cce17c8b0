// The batch frame: Go drives the virtual steps around the rows of the main query, and shows
// the form busy meanwhile.
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <exception>

#include "host/Errors.h"
#include "host/Forms.h"

namespace host {

namespace {

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Paints what changed, without taking user input: queued clicks and keys wait until the step
// is done.
void PaintPending() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

TfrmBatch::TfrmBatch(const HostContext& context, QWidget* parent) : TfrmRadical(context, parent) {
  ADOCmd = new TADOCommand(this);
  ADOCmd->setObjectName(QStringLiteral("ADOCmd"));
  ADOCmd->Connection = ADOCon;
  pgbMain = new QProgressBar(this);
  pgbMain->setObjectName(QStringLiteral("pgbMain"));
  pgbMain->setTextVisible(false);
  pgbMain->setMaximumHeight(14);
  busyStage_ = new QLabel(this);
  busyStage_->setObjectName(QStringLiteral("BusyStage"));
  StatusBar->addWidget(busyStage_, 1);
  StatusBar->addPermanentWidget(pgbMain, 1);
  pgbMain->hide();
  // The status bar keeps room for its stage and progress while the form is idle, so that a
  // form laid out idle does not cut them off once it is busy.
  busyStage_->setText(QStringLiteral("正在处理…"));
  StatusBar->setMinimumHeight(
      std::max(busyStage_->sizeHint().height(), pgbMain->sizeHint().height()) +
      2 * StatusBar->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4);
  busyStage_->clear();
}

void TfrmBatch::ShowBusy(const std::string& stage) {
  if (!busy_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DisableButtons();
  }
  busy_ = true;
  busyStage_->setText(QString::fromStdString(stage));
  PaintPending();
}

void TfrmBatch::ShowBusyProgress(int done, int total) {
  pgbMain->setRange(0, total);
  pgbMain->setValue(done);
  pgbMain->show();
  PaintPending();
}

void TfrmBatch::EndBusy() {
  if (busy_) {
    QApplication::restoreOverrideCursor();
    RestoreButtons();
  }
  busy_ = false;
  busyStage_->clear();
  pgbMain->hide();
  PaintPending();
}

void TfrmBatch::DisableButtons() {
  focusBeforeBusy_ = focusWidget();
  disabledWhileBusy_.clear();
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    if (!button->isEnabled() || button->window() != this) continue;
    button->setEnabled(false);
    disabledWhileBusy_.push_back(button);
  }
}

void TfrmBatch::RestoreButtons() {
  // Only what the busy state disabled, as far as the step left it so.
  for (const QPointer<QAbstractButton>& button : disabledWhileBusy_)
    if (button && !button->isEnabled()) button->setEnabled(true);
  disabledWhileBusy_.clear();
  if (focusBeforeBusy_ && focusBeforeBusy_->isEnabled() && focusBeforeBusy_->isVisible())
    focusBeforeBusy_->setFocus(Qt::OtherFocusReason);
  focusBeforeBusy_ = nullptr;
}

std::string TfrmBatch::BusyStage() const { return busyStage_->text().toStdString(); }

void TfrmBatch::closeEvent(QCloseEvent* event) {
  // Closing would drop what the step is working on; the window manager asks again later.
  if (busy_) {
    event->ignore();
    return;
  }
  TfrmRadical::closeEvent(event);
}

void TfrmBatch::InitGo() {}
void TfrmBatch::Init() {}
void TfrmBatch::MakeMainSQLCommand() {}
void TfrmBatch::OnBatchEnter() {}
void TfrmBatch::BeforeMyBatch() {}
void TfrmBatch::DoMyBatch() {}
void TfrmBatch::AfterMyBatch() {}
void TfrmBatch::FreeBatch() {}
void TfrmBatch::OnBatchExit() {}

void TfrmBatch::Go() {
  rowsDone_ = 0;
  std::exception_ptr failure;
  ShowBusy("正在处理…");
  try {
    InitGo();
    Init();
    MakeMainSQLCommand();
    OnBatchEnter();
    if (IsBlank(MainSQL)) throw HostError("No main query");
    if (ADOCon == nullptr) throw HostError("The form has no database connection");
    // The rows are counted before the batch so that no cursor stays open while the steps run
    // their own statements on the same connection.
    int rows = 0;
    {
      auto cursor = ADOCon->gateway().query(MainSQL);
      while (cursor->next()) ++rows;
    }
    ShowBusyProgress(0, rows);
    for (int row = 0; row < rows; ++row) {
      BeforeMyBatch();
      DoMyBatch();
      ++rowsDone_;
      ShowBusyProgress(rowsDone_, rows);
    }
    DECoder().EnteringBatchStage(BatchStage::kAfterStep);
    AfterMyBatch();
    DECoder().EnteringBatchStage(BatchStage::kEnd);
  } catch (...) {
    failure = std::current_exception();
  }
  // The clean-up steps run on every path; the first error is the one reported.
  try {
    FreeBatch();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  try {
    OnBatchExit();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  EndBusy();
  if (failure) std::rethrow_exception(failure);
}

void TfrmBatch::FormClose(QObject* sender, TCloseAction& action) {
  TfrmRadical::FormClose(sender, action);
}

}  // namespace host
