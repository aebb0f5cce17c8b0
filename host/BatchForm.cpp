// The batch frame: Go drives the virtual steps around the rows of the main query.
#include <QStatusBar>
#include <exception>

#include "host/Errors.h"
#include "host/Forms.h"

namespace host {

namespace {

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

TfrmBatch::TfrmBatch(const HostContext& context, QWidget* parent) : TfrmRadical(context, parent) {
  ADOCmd = new TADOCommand(this);
  ADOCmd->setObjectName(QStringLiteral("ADOCmd"));
  ADOCmd->Connection = ADOCon;
  pgbMain = new QProgressBar(this);
  pgbMain->setObjectName(QStringLiteral("pgbMain"));
  pgbMain->setTextVisible(false);
  pgbMain->setMaximumHeight(14);
  StatusBar->addPermanentWidget(pgbMain, 1);
  pgbMain->hide();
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
    pgbMain->setRange(0, rows);
    pgbMain->setValue(0);
    pgbMain->show();
    for (int row = 0; row < rows; ++row) {
      BeforeMyBatch();
      DoMyBatch();
      ++rowsDone_;
      pgbMain->setValue(rowsDone_);
    }
    AfterMyBatch();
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
  pgbMain->hide();
  if (failure) std::rethrow_exception(failure);
}

void TfrmBatch::FormClose(QObject* sender, TCloseAction& action) {
  TfrmRadical::FormClose(sender, action);
}

}  // namespace host
