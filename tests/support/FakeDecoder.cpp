/*
 * Plays the host for plug-in code under test. Answers come from maps and results that a test fills
 * beforehand, and calls are recorded in lists and counters for it to check afterwards. SQL goes to
 * the fake gateway, and a lookup without an entry gives an empty string.
 */
#include "support/FakeDecoder.h"

#include "host/Controls.h"
#include "host/ResultPacket.h"

namespace testsupport {

FakeDecoder::FakeDecoder() {
  // The ledger holds no balance row with a NULL amount unless a test says otherwise.
  gateway.AddResult("NFA018 is null",
                    FakeGateway::Texts({"NFA001", "NFA002", "NFA003", "NFA011", "NFA012", "NFA015",
                                        "NFA016", "NFA017", "NFA018"},
                                       {}));
  // ... and its chart of accounts holds every profit account that an account names.
  gateway.AddResult("B.NBA001 is null  order by", FakeGateway::Texts({"NBA001", "NBA031"}, {}));
}
FakeDecoder::~FakeDecoder() = default;

// Codes come in the order of the QORMsgDlg calls, repeats included.
std::vector<std::string> FakeDecoder::MessageCodes() const {
  std::vector<std::string> codes;
  for (const auto& message : messages) codes.push_back(message.code);
  return codes;
}

std::string FakeDecoder::GetInfo(int node, const std::string& key) {
  auto it = info.find({node, key});
  return it == info.end() ? std::string() : it->second;
}

// The name is recorded before the lookup, so names without a value show up in `receivedAsked` too.
std::string FakeDecoder::GetReceiveValue(const std::string& name) {
  receivedAsked.push_back(name);
  auto it = received.find(name);
  return it == received.end() ? std::string() : it->second;
}

// The rows are encoded as a result packet, so the caller has to decode them as it would the
// host's.
std::string FakeDecoder::GetSQLData(const host::SqlStatement& select, int) {
  sqlData.push_back(select);
  auto cursor = gateway.query(select.text, select.params);
  return host::EncodeResultPacket(*cursor);
}

// Without a row the statement runs as it stands; with one, BindByName takes the parameter values
// from the row's fields.
void FakeDecoder::ExecuteSQL(const std::string& statement, const host::NamedRow* row) {
  if (row == nullptr) return gateway.execute(statement);
  std::vector<host::ParamRef> values;
  host::BindByName(statement, *row, values);
  gateway.executeInPlace(statement, values);
}

// `views_` owns the view and the caller must not delete it. Earlier pointers stay valid when the
// vector grows, since only the unique_ptrs move.
host::TurADOQueryView* FakeDecoder::DoMyQuery(const host::SqlStatement& select) {
  auto cursor = gateway.query(select.text, select.params);
  auto view = std::make_unique<host::TurADOQueryView>();
  view->LoadFromCursor(*cursor);
  views_.push_back(std::move(view));
  return views_.back().get();
}

// Results are keyed by table and id joined with a slash, so "KJSNUA" and "NUA001" look up
// "KJSNUA/NUA001".
std::string FakeDecoder::OpenValidate(const std::string& table, const std::string& id,
                                      const host::TextList& values, const host::TextList& fields,
                                      const std::string&, bool) {
  validations.push_back({table, id, values, fields});
  auto it = validationResults.find(table + "/" + id);
  return it == validationResults.end() ? std::string() : it->second;
}

// The answer depends on the module alone, whatever the arguments.
std::string FakeDecoder::OpenPartner(const std::string& module, const host::TextList& args) {
  partners.push_back({module, args});
  auto it = partnerResults.find(module);
  return it == partnerResults.end() ? std::string() : it->second;
}

// Only the first widget gets the text, and only if it is a TextControl; the call is recorded
// either way.
void FakeDecoder::PutDatas(const std::string& text, QWidget* first, QWidget*, QWidget*) {
  puts.push_back({text, first});
  if (auto* control = dynamic_cast<host::TextControl*>(first)) control->SetText(text);
}

void FakeDecoder::SetGrid(host::TurDBGrid*) { ++setGridCalls; }

// No dialog opens: the caller at once gets `messageResult`, which a test sets beforehand to choose
// the answer.
int FakeDecoder::QORMsgDlg(const std::string& code, const host::TextList& args, int,
                           const std::string&) {
  messages.push_back({code, args});
  return messageResult;
}

void FakeDecoder::EditFixField(QWidget*, host::TurDBGrid*) { ++editFixFieldCalls; }

void FakeDecoder::DoConfirm(bool flag, const host::TextList& values, const host::TextList& keys) {
  confirmations.push_back({flag, values, keys});
}

// The error is kept as text and not thrown again, so a test has to look at `errors` to notice it.
void FakeDecoder::HandleException(const std::exception& error) {
  errors.emplace_back(error.what());
}

}  // namespace testsupport
