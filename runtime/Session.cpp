/*
 * Answers what a running module asks of its host: parameters, SQL, validations, messages, partner
 * windows and confirmations. Database work goes through the one gateway the session owns, and
 * messages go to the sink while a copy is kept. ReportRun, EnteringBatchStage and OpenPartner move
 * a step name along, and HandleException copies it beside the error, so that the outcome can be
 * decided afterwards. A headless session prints vouchers where another opens windows.
 */
#include "runtime/Session.h"

#include <QApplication>
#include <QWidget>
#include <iostream>

#include "data/Names.h"
#include "host/Controls.h"
#include "host/DataSet.h"
#include "host/Errors.h"
#include "host/ResultPacket.h"
#include "ledger/Parameters.h"
#include "ledger/VoucherList.h"
#include "runtime/Confirmation.h"
#include "runtime/FieldLayoutDialog.h"
#include "runtime/HostNotes.h"
#include "runtime/MessageCatalog.h"
#include "runtime/PartnerDialogs.h"
#include "runtime/Validations.h"
#include "runtime/VoucherListText.h"
#include "runtime/VoucherListWindow.h"
#include "runtime/VoucherPrinter.h"
#include "runtime/VoucherWindow.h"

namespace runtime {

namespace {

// Colours of the host's grids, as Windows colour numbers.
constexpr int kGridTitleColor = 14335898;
constexpr int kGridIndexColor = 15653054;

// Checks only the lower bound; further values pass, since a voucher type may be followed by
// several numbers.
void RequireArgs(const std::string& module, const host::TextList& args, std::size_t count) {
  if (args.size() < count)
    throw host::HostError("Module " + module + " needs " + std::to_string(count) + " values, got " +
                          std::to_string(args.size()));
}

}  // namespace

Session::Session(std::unique_ptr<host::Gateway> gateway, std::unique_ptr<MessageSink> sink,
                 bool headless)
    : gateway_(std::move(gateway)),
      sink_(std::move(sink)),
      headless_(headless),
      waitsForUser_(!headless) {
  // Tests the members, not the parameters, which are empty after the moves above.
  if (!gateway_) throw host::HostError("A session needs a database connection");
  if (!sink_) throw host::HostError("A session needs a place to show messages");
  // The connection refers to the gateway object, so it is made only after the null check.
  connection_ = std::make_unique<host::TADOConnection>(*gateway_);
}

Session::~Session() = default;

Session* Session::FromHandle(std::int32_t handle) {
  // A handle whose HostSession is not a Session gives null, so callers must test the result.
  return dynamic_cast<Session*>(host::HostSession::FromHandle(handle));
}

void Session::SetParameter(int node, const std::string& key, const std::string& value) {
  parameters_[{node, key}] = value;
}

void Session::SetUser(const std::string& id) { SetParameter(data::kNodeUser, data::kUserId, id); }

void Session::SetReceiveValue(const std::string& name, const std::string& value) {
  received_[name] = value;
}

std::string Session::GetInfo(int node, const std::string& key) {
  // A value set on this session wins over the ledger's, even when it is empty. A key found in
  // neither place gives an empty text.
  auto it = parameters_.find({node, key});
  if (it != parameters_.end()) return it->second;
  return ledger::ReadParameter(*gateway_, node, key).value_or("");
}

std::string Session::GetReceiveValue(const std::string& name) { return receivedValue(name); }

std::string Session::receivedValue(const std::string& name) const {
  auto it = received_.find(name);
  return it == received_.end() ? std::string() : it->second;
}

std::string Session::GetSQLData(const host::SqlStatement& select, int) {
  auto cursor = gateway_->query(select.text, select.params);
  return host::EncodeResultPacket(*cursor);
}

void Session::ExecuteSQL(const std::string& statement, const host::NamedRow* row) {
  if (row == nullptr) return gateway_->execute(statement);
  // BindByName prepares boundValues_ from the row and executeInPlace then takes it. The member is
  // shared by all calls, so the two lines belong together in this order.
  host::BindByName(statement, *row, boundValues_);
  gateway_->executeInPlace(statement, boundValues_);
}

host::TurADOQueryView* Session::DoMyQuery(const host::SqlStatement& select) {
  auto cursor = gateway_->query(select.text, select.params);
  auto view = std::make_unique<host::TurADOQueryView>();
  view->LoadFromCursor(*cursor);
  // The session owns the view and the caller gets a bare pointer that it must not delete. Because
  // each view is held by unique_ptr, earlier pointers stay good when the vector grows.
  queryViews_.push_back(std::move(view));
  return queryViews_.back().get();
}

std::string Session::OpenValidate(const std::string& table, const std::string& id,
                                  const host::TextList& values, const host::TextList& fields,
                                  const std::string&, bool) {
  // Parameters are handed over as a call to GetInfo, so values set on the session count in
  // validations too.
  return RunValidation(
      *gateway_, [this](int node, const std::string& key) { return GetInfo(node, key); }, table, id,
      values, fields);
}

std::string Session::ExplainValidation(const std::string& table, const std::string& id) {
  // Only this pair of validation and table has a note; others get an empty text.
  if (id != data::kValidateUnposted || table != data::kVoucherHeaders) return {};
  try {
    return UnpostedVouchersNote(
        *gateway_, [this](int node, const std::string& key) { return GetInfo(node, key); },
        ledgerOption_);
  } catch (const std::exception&) {
    // A note that cannot be made is dropped, so that it does not become an error of its own.
    return {};
  }
}

std::string Session::OpenPartner(const std::string& module, const host::TextList& args) {
  // Recorded before the module runs, so a call that throws is on the list as well.
  partnerCalls_.push_back({module, args});
  // After the confirmation, the after-step ends with VOLDA09's printout.
  if (module == data::kShowVoucherModule && MadeVouchers()) step_ = "printout";
  return OpenPartnerModule(module, args);
}

std::string Session::OpenPartnerModule(const std::string& module, const host::TextList& args) {
  if (module == data::kCalendarModule) {
    RequireArgs(module, args, 1);
    // A calendar function set on the session comes first, even in a headless run. Without one, a
    // headless run takes the proposed date as the answer.
    if (calendar_) return calendar_(args[0]);
    if (headless_) return args[0];
    return ChooseDate(args[0], QApplication::activeWindow());
  }
  if (module == data::kShowVoucherModule) {
    RequireArgs(module, args, 2);
    // The first value is the voucher type and the rest are numbers; the check above ensures at
    // least one.
    ShowVouchers(args[0], host::TextList(args.begin() + 1, args.end()));
    return {};
  }
  throw host::HostError("Unknown partner module " + module);
}

void Session::ShowVouchers(const std::string& type, const host::TextList& numbers) {
  if (numbers.size() == 1) {
    ShowVoucher(type, numbers.front());
  } else {
    ShowVoucherList(type, numbers);
  }
}

void Session::ShowVoucher(const std::string& type, const std::string& number) {
  if (headless_) {
    PrintVoucher(*gateway_, type, number, voucherOut_ ? *voucherOut_ : std::cout);
    return;
  }
  VoucherWindow window(ReadVoucher(*gateway_, type, number), QApplication::activeWindow());
  window.exec();
}

void Session::ShowVoucherList(const std::string& type, const host::TextList& numbers) {
  // Read before the split, so the printed list and the window show the same selection.
  auto vouchers = ledger::ListVouchersNumbered(*gateway_, type, numbers);
  if (headless_) {
    PrintVoucherList(vouchers, voucherOut_ ? *voucherOut_ : std::cout);
    return;
  }
  VoucherListWindow window(
      std::move(vouchers),
      [this](const ledger::VoucherKey& key, QWidget* parent) {
        // The voucher is read again each time one is opened from the list.
        VoucherWindow voucher(ReadVoucher(*gateway_, key.type, key.number), parent);
        voucher.exec();
      },
      QApplication::activeWindow());
  window.exec();
}

void Session::PutDatas(const std::string& text, QWidget* first, QWidget*, QWidget*) {
  // An empty text is what a cancelled lookup gives back: the control keeps its text.
  if (text.empty()) return;
  // A null widget or one that is no TextControl is passed over silently.
  if (auto* control = dynamic_cast<host::TextControl*>(first)) control->SetText(text);
}

void Session::SetGrid(host::TurDBGrid* grid) {
  if (grid == nullptr) return;
  grid->TitleColor = host::ColorFromTColor(kGridTitleColor);
  grid->IndexFieldColor = host::ColorFromTColor(kGridIndexColor);
  grid->FixedFieldColor = host::ColorFromTColor(kGridIndexColor);
  grid->ReadOnlyFieldColor = QColor(Qt::black);
}

int Session::QORMsgDlg(const std::string& code, const host::TextList& args, int buttons,
                       const std::string&) {
  // The text is formatted once, so the record and the sink get the same wording.
  ShownMessage message{code, args, FormatMessage(code, args), {}};
  // What the host knows that the message's reader needs; a note it cannot make is left out.
  if (MessageNoteOf(code) == kOpenPeriodNote) {
    try {
      message.note = OpenPeriodNote(
          *gateway_, [this](int node, const std::string& key) { return GetInfo(node, key); });
    } catch (const std::exception&) {
    }
  }
  // Recorded before it is shown, so the message is kept even if showing it fails. DecideOutcome
  // quotes the last one when a module ends without a report.
  messages_.push_back(message);
  return sink_->ShowMessage(message.code, message.text, buttons, MessageKindOf(code), message.note);
}

void Session::EditFixField(QWidget* parent, host::TurDBGrid* grid) {
  // Nobody could answer the editor in a headless run.
  if (grid == nullptr || headless_) return;
  FieldLayoutDialog dialog(*grid, parent);
  dialog.exec();
}

void Session::DoConfirm(bool flag, const host::TextList& values, const host::TextList& keys) {
  // Storing stamps the confirmation with the current time; removing needs only the keys and
  // ignores the values.
  if (flag) {
    StoreConfirmation(*gateway_, values, keys, ConfirmationTimestamp());
  } else {
    RemoveConfirmation(*gateway_, keys);
  }
}

bool Session::MadeVouchers() const {
  // Only the latest report counts: one without vouchers makes this false even if an earlier one
  // had some.
  return !reports_.empty() && !reports_.back().vouchers.empty();
}

void Session::ReportRun(const host::RunReport& report) {
  reports_.push_back(report);
  // Otherwise an error in this work would be blamed on the step the previous one ended with.
  step_.clear();  // the stages of this work follow
}

void Session::EnteringBatchStage(host::BatchStage stage) {
  // Only the stages after a committed voucher count: a failure there leaves the voucher in.
  if (!MadeVouchers()) return;
  // The after-step first confirms, reading the parameters that decide it.
  step_ = stage == host::BatchStage::kAfterStep ? "confirmation" : "close";
}

void Session::HandleException(const std::exception& error) {
  // Copied now because step_ moves on with later work. This and the two marks below describe the
  // newest error only, while errors_ keeps them all, so they must be set together for
  // DecideOutcome to pair them with errors().back().
  failedStep_ = step_;
  errors_.push_back(error.what());
  lastErrorRefused_ = dynamic_cast<const host::RefusedError*>(&error) != nullptr;
  lastErrorCommitUnknown_ = dynamic_cast<const host::CommitOutcomeUnknownError*>(&error) != nullptr;
  sink_->ShowError(DescribeError(error));
}

}  // namespace runtime
