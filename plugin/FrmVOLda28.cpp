// The form's construction, its query method, the batch frame's driving query, the button
// states and the close handler.
#include "plugin/FrmVOLda28.h"

#include <memory>

#include "data/Statements.h"

namespace volda28 {

namespace {

constexpr int kPageOne = 0;
constexpr int kPageTwo = 1;

}  // namespace

// The layout comes first: BuildAccountList works on the grid and page that BuildLayout creates.
TfrmVOLda28::TfrmVOLda28(const host::HostContext& context, QWidget* parent)
    : host::TfrmBatch(context, parent) {
  setObjectName(QStringLiteral("frmVOLda28"));
  BuildLayout();
  BuildAccountList();
}

TfrmVOLda28::~TfrmVOLda28() = default;

host::TfrmRadical* CreateFrmVOLda28(const host::HostContext& context) {
  return new TfrmVOLda28(context);
}

void TfrmVOLda28::MakeMainSQLCommand() {
  TfrmBatch::MakeMainSQLCommand();
  // One row: one generation per Go.
  MainSQL = data::kMainQuery;
}

// The caller owns the result. Until it is loaded the unique_ptr holds it, so an exception from the
// query leaves no half-filled dataset behind; after that the form, as its parent, still deletes it
// if the caller does not.
host::TurADODataSet* TfrmVOLda28::OpenSQLData(const host::SqlStatement& select, int flag) {
  auto dataSet = std::make_unique<host::TurADODataSet>(this);
  dataSet->LoadFromString(DECoder().GetSQLData(select, flag));
  return dataSet.release();
}

// The buttons follow the active page, so this must run again after each page change.
void TfrmVOLda28::UpdateButtons() {
  btnExit->setEnabled(true);
  switch (pgBatch->ActivePageIndex()) {
    case kPageOne:
      btnPrior->setEnabled(false);
      btnNext->setEnabled(true);
      btnGenData->setEnabled(false);
      break;
    case kPageTwo:
      btnPrior->setEnabled(true);
      btnNext->setEnabled(false);
      btnGenData->setEnabled(true);
      break;
    default:
      break;
  }
}

void TfrmVOLda28::FormClose(QObject* sender, host::TCloseAction& action) {
  if (FWorkTableReady) {
    DECoder().ExecuteSQL(data::kDropWorkTable);
    // Cleared only after the drop succeeded, so a second close does not drop the table again.
    FWorkTableReady = false;
  }
  TfrmBatch::FormClose(sender, action);
}

}  // namespace volda28
