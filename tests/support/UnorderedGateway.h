#pragma once
// A gateway that answers every query without an ORDER BY with its rows in reverse order, as a
// server may return them in any order it likes, and passes everything else to the gateway it
// stands in front of. SQLite returns such rows in the order of the index it reads: code that
// relies on that order passes on SQLite and fails here.
#include "host/Gateway.h"

namespace testsupport {

class UnorderedGateway : public host::Gateway {
 public:
  // `inner` outlives this gateway.
  explicit UnorderedGateway(host::Gateway& inner) : inner_(inner) {}
  host::Dialect dialect() const override { return inner_.dialect(); }
  void execute(const std::string& sql, const host::ParamRow& params = {}) override {
    inner_.execute(sql, params);
  }
  std::unique_ptr<host::Cursor> query(const std::string& sql,
                                      const host::ParamRow& params = {}) override;
  void begin() override { inner_.begin(); }
  void commit() override { inner_.commit(); }
  void rollback() override { inner_.rollback(); }
  bool inTransaction() const override { return inner_.inTransaction(); }
  // A server's savepoints and held-back writes are the inner gateway's.
  void savepoint(const std::string& name) override { inner_.savepoint(name); }
  void rollbackTo(const std::string& name) override { inner_.rollbackTo(name); }
  void release(const std::string& name) override { inner_.release(name); }
  bool failureEndsTransaction() const override { return inner_.failureEndsTransaction(); }
  void sendPending() override { inner_.sendPending(); }
  std::string rowIdColumn(const std::string& table) override { return inner_.rowIdColumn(table); }
  // Queries whose rows were turned round.
  int reordered() const { return reordered_; }

 private:
  host::Gateway& inner_;
  int reordered_ = 0;
};

}  // namespace testsupport
