#pragma once
// The carry-forward form: a two-page wizard in front of the period profit-and-loss
// carry-forward, also started unattended by a calling module with a voucher date.
//
// Its methods are adapters: they read the controls, call the carry-forward core of generation/
// or the page logic of wizard/, and show what came back.
#include <QLabel>
#include <QPushButton>
#include <string>

#include "generation/CarryForwardOutcome.h"
#include "generation/CarryForwardRequest.h"
#include "host/Connection.h"
#include "host/Controls.h"
#include "host/Forms.h"
#include "host/ScopedAction.h"
#include "wizard/PageTwoState.h"

namespace volda28 {

class TfrmVOLda28 : public host::TfrmBatch {
  Q_OBJECT
 public:
  explicit TfrmVOLda28(const host::HostContext& context, QWidget* parent = nullptr);
  ~TfrmVOLda28() override;

  // Overrides of the base forms; each runs the base implementation first.
  bool BeforeStart() override;
  void OpenF2Window(quint16& key, QWidget* control) override;
  void MakeMainSQLCommand() override;
  void DoMyBatch() override;
  void AfterMyBatch() override;

  // Published event handlers.
  void FormClose(QObject* sender, host::TCloseAction& action) override;
  void btnPriorClick(QObject* sender);
  void btnNextClick(QObject* sender);
  void btnGenDataClick(QObject* sender);
  void btnExitClick(QObject* sender);
  void gdDataCalcCellColors(QObject* sender, host::TField* field, const host::GridDrawState& state,
                            bool highlight, QFont& font, QBrush& brush);
  void gdDataCalcTitleAttributes(QObject* sender, const std::string& fieldName, QFont& font,
                                 QBrush& brush, Qt::Alignment& titleAlignment);
  void gdDataCalcTitleImage(QObject* sender, host::TField* field,
                            host::GridTitleImageAttributes& attributes);
  void gdDataButtonClick(QObject* sender);
  void ADODataSet1AINFOGetText(host::TField& sender, std::string& text, bool displayText);
  void ADODataSet1CalcFields(host::TDataSet& dataSet);

  // Methods used across the form.
  host::TurADODataSet* OpenSQLData(const host::SqlStatement& select, int flag);
  void UpdateButtons();
  void LoadVoucherTypes();
  bool CanGoNext();
  void RefreshStepChecks();
  void CreateWorkTable();
  std::string GetNewVoucherNo(const std::string& tableName, const std::string& numberColumn,
                              const std::string& numberingMode, const std::string& prefix,
                              const std::string& voucherDate, const std::string& voucherType);

  // What the last generation of this form did.
  const CarryForwardOutcome& LastOutcome() const { return FLastOutcome; }

  // Controls. Bottom bar and its buttons.
  QWidget* pnlBar = nullptr;
  QPushButton* btnPrior = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnGenData = nullptr;
  QPushButton* btnExit = nullptr;
  // Pages.
  host::TurPageControl* pgBatch = nullptr;
  QWidget* tbsStep1 = nullptr;
  QWidget* tbsStep2 = nullptr;
  // Page one.
  QLabel* lblMonth = nullptr;
  host::TurEdit* txtMonth = nullptr;
  host::TurDBGrid* gdData = nullptr;
  host::TDataSource* DataSource1 = nullptr;
  host::TADODataSet* ADODataSet1 = nullptr;
  QToolButton* gdDataButton = nullptr;
  // Fields of the account list, in dataset order (made by BuildAccountList).
  host::TField* ADODataSet1ANBA001 = nullptr;
  host::TField* ADODataSet1ANBA004 = nullptr;
  host::TField* ADODataSet1AINFO = nullptr;
  host::TField* ADODataSet1ANBA031 = nullptr;
  host::TField* ADODataSet1ANBA031C = nullptr;
  host::TField* ADODataSet1BINFO = nullptr;
  host::TField* ADODataSet1ANBA012 = nullptr;
  host::TField* ADODataSet1ANBA017 = nullptr;
  host::TField* ADODataSet1ANBA019 = nullptr;
  host::TField* ADODataSet1ANBA018 = nullptr;
  host::TField* ADODataSet1ANBA023 = nullptr;
  host::TField* ADODataSet1BNBA012 = nullptr;
  host::TField* ADODataSet1BNBA017 = nullptr;
  host::TField* ADODataSet1BNBA019 = nullptr;
  host::TField* ADODataSet1BNBA018 = nullptr;
  host::TField* ADODataSet1BNBA023 = nullptr;
  // Page two.
  QLabel* img01 = nullptr;
  QLabel* lbl01 = nullptr;
  QLabel* img02 = nullptr;
  QLabel* lbl02 = nullptr;
  host::TurDateEdit* edDate = nullptr;
  QLabel* lblVoucherType = nullptr;
  host::TwwDBComboBox* cboVoucherType = nullptr;
  host::TurCheckBox* chkType = nullptr;

 private:
  void BuildLayout();
  void BuildAccountList();  // fields and grid of the account list
  // Page two's two checks for the voucher type now chosen, and what the page shows of them
  // on entering it or after "生成凭证".
  PageTwoState CheckPageTwo();
  void ShowPageTwo(const PageTwoState& state, bool onGenerate);
  // The request that page two (or the start of an unattended run) holds, read from the
  // controls.
  CarryForwardRequest ReadRequest() const;
  // Tells the host what a generation posted, or that it found nothing to post.
  void TellTheHost(const CarryForwardOutcome& outcome);
  // Shows what a generation did, as the way in asks for.
  void ReportOutcome(const CarryForwardOutcome& outcome, Way way);
  // Detaches the account list's events from the form before the form's bases go: hiding the
  // dialog on destruction repaints the grid.
  host::ScopedAction FDetachAccountList;

  // Private fields, in declaration order.
  std::string FVoucherType;
  std::string FVoucherNo;
  std::string FVoucherDate;
  std::string FParent;
  std::string FParamValue1;
  std::string FDefaultVoucherType;
  std::string FVoucherPeriod;
  bool FWorkTableReady = false;
  // Why the working table could not be made; the first working-line insert names it.
  std::string FWorkTableError;
  CarryForwardOutcome FLastOutcome;
};

// The form factory handed to the host.
host::TfrmRadical* CreateFrmVOLda28(const host::HostContext& context);

}  // namespace volda28
