#pragma once
// A host session: the database connection, system parameters with their overrides for this
// run, the user, values received from a calling module, where messages go, and the record of
// what the plug-in asked of the host. A plug-in reaches it through the host integer that
// names it (handle()).
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/Connection.h"
#include "host/Export.h"
#include "host/Gateway.h"
#include "host/HostSession.h"
#include "runtime/MessageSink.h"

namespace runtime {

// A coded message as the plug-in asked for it and as it was shown.
struct ShownMessage {
  std::string code;
  host::TextList args;
  std::string text;
  std::string note;  // what the host added under the text
};

// A partner module the plug-in opened.
struct PartnerCall {
  std::string module;
  host::TextList args;
};

class VOLHOST_API Session : public host::HostSession {
 public:
  // A headless session shows no window: messages go to `sink` (standard error in volhost),
  // the calendar returns the date it was given and VOLDA09 prints the voucher.
  Session(std::unique_ptr<host::Gateway> gateway, std::unique_ptr<MessageSink> sink, bool headless);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The live session with that handle, nullptr when none.
  static Session* FromHandle(std::int32_t handle);

  host::Gateway& gateway() const { return *gateway_; }
  bool headless() const { return headless_; }

  // Settings of this run. A parameter set here wins over HOSTPARAM; the user id is the
  // parameter "ID" of node 1.
  void SetParameter(int node, const std::string& key, const std::string& value);
  void SetUser(const std::string& id);
  void SetReceiveValue(const std::string& name, const std::string& value);

  // Whether DsPlugIn waits for a form that BeforeStart left open. A headless session does
  // not, since nobody could close the form: such a start is reported as an error.
  bool waitsForUser() const override { return waitsForUser_; }
  void SetWaitsForUser(bool waits) { waitsForUser_ = waits; }

  // The calendar of UWCALENDAR: given the current date text, returns the chosen one.
  using Calendar = std::function<std::string(const std::string& current)>;
  void SetCalendar(Calendar calendar) { calendar_ = std::move(calendar); }
  // How a command line names the ledger ("--db demo.sqlite"), for the notes that say which
  // command to run on it.
  void SetLedgerOption(const std::string& option) { ledgerOption_ = option; }
  // VOLDA09 on vouchers of one type: the voucher window for one, the list for several; headless,
  // their printout.
  void ShowVouchers(const std::string& type, const host::TextList& numbers);
  // Where a headless VOLDA09 prints the voucher (standard output unless set).
  void SetVoucherOutput(std::ostream* out) { voucherOut_ = out; }

  // What the plug-in asked of the host.
  const std::vector<ShownMessage>& messages() const { return messages_; }
  const std::vector<PartnerCall>& partnerCalls() const { return partnerCalls_; }
  const std::vector<std::string>& errors() const { return errors_; }
  bool errorReached() const { return !errors_.empty(); }
  // Whether the last error was a refusal (nothing wrong with the host; nothing written).
  bool lastErrorRefused() const { return lastErrorRefused_; }
  // Whether the last error was a commit whose outcome is not known (the connection was lost).
  bool lastErrorCommitUnknown() const { return lastErrorCommitUnknown_; }
  // What the plug-in reported it did, in order.
  const std::vector<host::RunReport>& reports() const { return reports_; }
  // The step that failed after the plug-in's work was committed, as the batch frame and the
  // partner calls told where the run was: "confirmation" (the parameters that decide it and
  // its transaction included), "printout" (VOLDA09), "close" (the batch's end and the form's
  // close), or empty when no error reached the host after it.
  const std::string& failedStep() const { return failedStep_; }
  // A value received from the calling module; empty when none.
  std::string receivedValue(const std::string& name) const;

  // host::TurDECoder
  std::string GetInfo(int node, const std::string& key) override;
  std::string GetReceiveValue(const std::string& name) override;
  std::string GetSQLData(const host::SqlStatement& select, int flag) override;
  void ExecuteSQL(const std::string& statement, const host::NamedRow* row = nullptr) override;
  host::TurADOQueryView* DoMyQuery(const host::SqlStatement& select) override;
  std::string OpenValidate(const std::string& table, const std::string& id,
                           const host::TextList& values, const host::TextList& fields,
                           const std::string& text, bool flag) override;
  // "002" on KJSNDA: the unposted vouchers of the open period and how to post them.
  std::string ExplainValidation(const std::string& table, const std::string& id) override;
  std::string OpenPartner(const std::string& module, const host::TextList& args) override;
  void PutDatas(const std::string& text, QWidget* first, QWidget* second, QWidget* third) override;
  void SetGrid(host::TurDBGrid* grid) override;
  int QORMsgDlg(const std::string& code, const host::TextList& args, int buttons,
                const std::string& text) override;
  void EditFixField(QWidget* parent, host::TurDBGrid* grid) override;
  void DoConfirm(bool flag, const host::TextList& values, const host::TextList& keys) override;
  void ReportRun(const host::RunReport& report) override;
  void EnteringBatchStage(host::BatchStage stage) override;
  host::TADOConnection& Connection() override { return *connection_; }
  void HandleException(const std::exception& error) override;

 private:
  // Whether the plug-in's last report is of vouchers it made.
  bool MadeVouchers() const;
  std::string OpenPartnerModule(const std::string& module, const host::TextList& args);
  // VOLDA09 on one voucher: its window, or headless its printout.
  void ShowVoucher(const std::string& type, const std::string& number);
  // VOLDA09 on several vouchers of one type: the list of them, in a window or printed.
  void ShowVoucherList(const std::string& type, const host::TextList& numbers);

  std::unique_ptr<host::Gateway> gateway_;
  std::unique_ptr<host::TADOConnection> connection_;
  std::unique_ptr<MessageSink> sink_;
  bool headless_;
  bool waitsForUser_;
  std::map<std::pair<int, std::string>, std::string> parameters_;
  std::map<std::string, std::string> received_;
  Calendar calendar_;
  std::ostream* voucherOut_ = nullptr;
  std::string ledgerOption_;
  std::vector<std::unique_ptr<host::TurADOQueryView>> queryViews_;
  // The values of the statement being run, in placeholder order; its room serves every row.
  std::vector<host::ParamRef> boundValues_;
  std::vector<ShownMessage> messages_;
  std::vector<PartnerCall> partnerCalls_;
  std::vector<std::string> errors_;
  bool lastErrorRefused_ = false;
  bool lastErrorCommitUnknown_ = false;
  std::vector<host::RunReport> reports_;
  // The step after the committed work that the run is in, and the one that failed.
  std::string step_;
  std::string failedStep_;
};

}  // namespace runtime
