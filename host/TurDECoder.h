#pragma once
// The host operations that a plug-in form reaches through its TurDECoder: parameters,
// received values, SQL on the host's connection, validations, partner modules, coded
// messages, confirmation and the grid settings.
#include <exception>
#include <string>

#include "host/Export.h"
#include "host/NamedRow.h"
#include "host/RunReport.h"
#include "host/Values.h"

class QWidget;

namespace host {

class TurADOQueryView;
class TurDBGrid;
class TADOConnection;

class VOLHOST_API TurDECoder {
 public:
  virtual ~TurDECoder() = default;

  // System parameter by node and key; empty text when absent.
  virtual std::string GetInfo(int node, const std::string& key) = 0;
  // A value given by the calling module; empty text when none.
  virtual std::string GetReceiveValue(const std::string& name) = 0;

  // Runs a SELECT and returns its result packet for TurADODataSet::LoadFromString.
  virtual std::string GetSQLData(const SqlStatement& select, int flag) = 0;
  // Runs a statement on the host's connection, the row's values bound to its placeholders by
  // name; raises on failure.
  virtual void ExecuteSQL(const std::string& statement, const NamedRow* row = nullptr) = 0;
  // Runs a SELECT and returns an open dataset that stays the host's: the plug-in never
  // frees it. It stays valid until the form closes.
  virtual TurADOQueryView* DoMyQuery(const SqlStatement& select) = 0;

  // A host validation: looks `values` up in `table` by validation `id` and returns the
  // `fields` of the match as text, empty when nothing matches.
  virtual std::string OpenValidate(const std::string& table, const std::string& id,
                                   const TextList& values, const TextList& fields,
                                   const std::string& text, bool flag) = 0;
  // What the host can tell the user about what validation `id` on `table` found, so that the
  // user knows how to go on (which records, and what to do with them); empty when it has
  // nothing to add.
  virtual std::string ExplainValidation(const std::string& /*table*/, const std::string& /*id*/) {
    return {};
  }
  // Opens a module of the host with a list of texts; returns its text result.
  virtual std::string OpenPartner(const std::string& module, const TextList& args) = 0;
  // Puts `text` into the first control (an edit or a date edit).
  virtual void PutDatas(const std::string& text, QWidget* first, QWidget* second,
                        QWidget* third) = 0;
  // Applies the host's grid settings.
  virtual void SetGrid(TurDBGrid* grid) = 0;
  // Shows the coded message `code` with its text arguments; returns the button pressed.
  virtual int QORMsgDlg(const std::string& code, const TextList& args, int buttons,
                        const std::string& text) = 0;
  // The host's field-layout editor for a grid.
  virtual void EditFixField(QWidget* parent, TurDBGrid* grid) = 0;
  // Confirms the voucher named by `keys` (type, number) with `values`
  // (date, user, module, text).
  virtual void DoConfirm(bool flag, const TextList& values, const TextList& keys) = 0;

  // What the plug-in did, told once its work is committed; a host that keeps no record of its
  // runs ignores it.
  virtual void ReportRun(const RunReport& /*report*/) {}
  // The batch frame entering a stage after its rows; a host that keeps no record ignores it.
  virtual void EnteringBatchStage(BatchStage /*stage*/) {}

  // The host's connection.
  virtual TADOConnection& Connection() = 0;

  // An error that left an event handler: the host shows it and remembers that an error
  // reached it.
  virtual void HandleException(const std::exception& error) = 0;
};

}  // namespace host
