// The form's start: received values, transfer month, default voucher date, the voucher-type
// list, the account list and the buttons of page one; an unattended start generates at once
// and closes.
#include <memory>

#include "data/Names.h"
#include "data/Statements.h"
#include "generation/PeriodRange.h"
#include "generation/RequestCheck.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "plugin/FrmVOLda28.h"

namespace volda28 {

namespace {

// Matches the order in which BuildLayout adds the pages.
constexpr int kPageOne = 0;

}  // namespace

// Prepares the controls in a fixed order, because later steps read what earlier ones set. A false
// from the base form ends the start before anything here is touched.
bool TfrmVOLda28::BeforeStart() {
  if (!TfrmBatch::BeforeStart()) return false;
  FStartState = 0;
  FWorkTableReady = false;

  host::TurDECoder& decoder = DECoder();
  const auto ledger = [&decoder](const char* key) {
    return decoder.GetInfo(data::kNodeLedger, key);
  };

  FParent = decoder.GetReceiveValue(data::kReceiveParent);
  FParamValue1 = decoder.GetReceiveValue(data::kReceiveDate);

  decoder.SetGrid(gdData);

  for (int page = 0; page < pgBatch->PageCount(); ++page) pgBatch->SetTabVisible(page, false);
  pgBatch->SetActivePageIndex(kPageOne);

  txtMonth->SetText(ledger(data::kOpenYear) + ledger(data::kMonthSeparator) +
                    ledger(data::kOpenPeriod));

  // With calendar periods the default date is worked out from the first day of the open month:
  // "2004" and "12" give "20041201", while period "13" makes no date and is refused. Otherwise the
  // date comes from NAB004 of the ledger's own periods.
  if (host::IsFlagSet(ledger(data::kCalendarPeriods))) {
    const std::string year = ledger(data::kOpenYear);
    const std::string period = ledger(data::kOpenPeriod);
    if (!host::IsCalendarDate(year + period + "01"))
      throw host::HostError("The open period is not set up: CFA002 '" + year + "' and CFA003 '" +
                            period + "' name no month");
    edDate->SetText(host::GetAfterNDays(year + period + "01", 0, 2));
  } else {
    edDate->SetText(decoder.OpenValidate(data::kPeriods, data::kValidatePeriodEnd,
                                         {ledger(data::kOpenYear), ledger(data::kOpenPeriod)},
                                         {"NAB004"}, "", false));
  }

  const QColor green = host::NamedColor("clGreen");
  edDate->SetBorderColor(green);
  cboVoucherType->SetBorderColor(green);

  {
    const std::unique_ptr<host::TurADODataSet> defaultType(
        OpenSQLData(data::kSelectDefaultVoucherType, 0));
    // With no default type the member keeps its value. This must come before LoadVoucherTypes,
    // which selects that type.
    if (!defaultType->IsEmpty()) {
      defaultType->First();
      FDefaultVoucherType = defaultType->FieldByName("NUA001").AsString();
    }
  }

  LoadVoucherTypes();

  // The connection and the grid's data source are set before the dataset opens.
  ADODataSet1->Connection = ADOCon;
  DataSource1->DataSet = ADODataSet1;
  gdData->SetDataSource(DataSource1);
  ADODataSet1->Open();
  gdData->Refresh();

  // Reads the active page, so it follows the switch to page one.
  UpdateButtons();

  if (!FParent.empty()) {
    // A calling module hands over the voucher date; one that is no date is refused before
    // anything is written.
    CarryForwardRequest received;
    received.way = Way::kUnattended;
    received.voucherDate = FParamValue1;
    CheckRequest(received, decoder, edDate->EditLabel()->text().toStdString());
    // The month now follows the received date instead of the open period. Both controls must be
    // filled before Go, because the request is read from them.
    txtMonth->SetText(TransferMonthOfDate(FParamValue1, ledger(data::kMonthSeparator)));
    edDate->SetText(FParamValue1);
    FBatchState = 0;
    Go();
    Close();
  }
  return true;
}

// Refills the list from scratch, so a repeated call adds no duplicates. Each item is NUA002, a tab
// and NUA001, and the default code is turned into its display text only once the items are in.
void TfrmVOLda28::LoadVoucherTypes() {
  cboVoucherType->ClearItems();
  {
    // OpenSQLData hands over ownership; the unique_ptr frees the dataset here instead of leaving
    // it to the form.
    const std::unique_ptr<host::TurADODataSet> types(OpenSQLData(data::kSelectVoucherTypes, 0));
    for (types->First(); !types->Eof(); types->Next()) {
      cboVoucherType->AddItem(types->FieldByName("NUA002").AsString() + "\t" +
                              types->FieldByName("NUA001").AsString());
    }
  }
  cboVoucherType->SetText(cboVoucherType->GetComboDisplay(FDefaultVoucherType));
}

}  // namespace volda28
