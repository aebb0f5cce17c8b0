#pragma once
// A recording TurDECoder for unit tests of forms. Parameters, received values, validation
// and partner results are set up by the test; SQL runs on the FakeGateway it owns; messages,
// errors that reached the host and every other call are recorded in order.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/Connection.h"
#include "host/DataSet.h"
#include "host/Forms.h"
#include "host/TurDECoder.h"
#include "support/FakeGateway.h"

namespace testsupport {

class FakeDecoder : public host::TurDECoder {
 public:
  struct Message {
    std::string code;
    host::TextList args;
  };
  struct Validation {
    std::string table;
    std::string id;
    host::TextList values;
    host::TextList fields;
  };
  struct Partner {
    std::string module;
    host::TextList args;
  };
  struct Confirmation {
    bool flag;
    host::TextList values;
    host::TextList keys;
  };
  struct Put {
    std::string text;
    QWidget* first;
  };

  FakeDecoder();
  ~FakeDecoder() override;

  // What a form is created with: this decoder and the connection on its gateway.
  host::HostContext Context() { return {this, &connection}; }

  // Set up by the test.
  std::map<std::pair<int, std::string>, std::string> info;  // (node, key) -> value
  std::map<std::string, std::string> received;              // name -> value
  std::map<std::string, std::string> validationResults;     // "TABLE/ID" -> result
  std::map<std::string, std::string> partnerResults;        // module -> result
  int messageResult = 0;                                    // what QORMsgDlg returns

  FakeGateway gateway;
  host::TADOConnection connection{gateway};

  // Recorded.
  std::vector<Message> messages;
  std::vector<std::string> errors;  // what() of each error given to HandleException
  std::vector<Validation> validations;
  std::vector<Partner> partners;
  std::vector<Confirmation> confirmations;
  std::vector<Put> puts;
  std::vector<host::SqlStatement> sqlData;  // each GetSQLData select
  std::vector<std::string> receivedAsked;   // each GetReceiveValue name
  int setGridCalls = 0;
  int editFixFieldCalls = 0;

  // The codes of the messages shown, in order.
  std::vector<std::string> MessageCodes() const;

  std::string GetInfo(int node, const std::string& key) override;
  std::string GetReceiveValue(const std::string& name) override;
  std::string GetSQLData(const host::SqlStatement& select, int flag) override;
  void ExecuteSQL(const std::string& statement, const host::NamedRow* row = nullptr) override;
  host::TurADOQueryView* DoMyQuery(const host::SqlStatement& select) override;
  std::string OpenValidate(const std::string& table, const std::string& id,
                           const host::TextList& values, const host::TextList& fields,
                           const std::string& text, bool flag) override;
  std::string OpenPartner(const std::string& module, const host::TextList& args) override;
  // Records the call and puts the text into `first` when it is a host text control.
  void PutDatas(const std::string& text, QWidget* first, QWidget* second, QWidget* third) override;
  void SetGrid(host::TurDBGrid* grid) override;
  int QORMsgDlg(const std::string& code, const host::TextList& args, int buttons,
                const std::string& text) override;
  void EditFixField(QWidget* parent, host::TurDBGrid* grid) override;
  void DoConfirm(bool flag, const host::TextList& values, const host::TextList& keys) override;
  host::TADOConnection& Connection() override { return connection; }
  void HandleException(const std::exception& error) override;

 private:
  std::vector<std::unique_ptr<host::TurADOQueryView>> views_;
};

}  // namespace testsupport
