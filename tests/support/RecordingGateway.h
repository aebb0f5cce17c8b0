#pragma once
// A gateway that writes down every statement sent through it, with its values, in order, and
// passes each on to the gateway it wraps. The record is text, so that two runs compare line
// for line: numbers in their shortest exact form whatever their type, texts quoted.
#include <memory>
#include <string>
#include <vector>

#include "host/Gateway.h"

namespace testsupport {

class RecordingGateway : public host::Gateway {
 public:
  // Appends to `record`, which outlives the gateway.
  RecordingGateway(std::unique_ptr<host::Gateway> inner, std::vector<std::string>& record);
  host::Dialect dialect() const override { return inner_->dialect(); }
  void execute(const std::string& sql, const host::ParamRow& params = {}) override;
  std::unique_ptr<host::Cursor> query(const std::string& sql,
                                      const host::ParamRow& params = {}) override;
  void begin() override;
  void commit() override;
  void rollback() override;
  bool inTransaction() const override { return inner_->inTransaction(); }
  // A server's savepoints and held-back writes are the inner gateway's.
  void savepoint(const std::string& name) override { inner_->savepoint(name); }
  void rollbackTo(const std::string& name) override { inner_->rollbackTo(name); }
  void release(const std::string& name) override { inner_->release(name); }
  bool failureEndsTransaction() const override { return inner_->failureEndsTransaction(); }
  void sendPending() override { inner_->sendPending(); }

 private:
  void Record(const char* kind, const std::string& sql, const host::ParamRow& params);
  std::unique_ptr<host::Gateway> inner_;
  std::vector<std::string>& record_;
};

}  // namespace testsupport
