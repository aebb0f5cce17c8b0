/*
 * Passes statements on to a wrapped gateway and can make a chosen one fail on the way. Each of
 * execute, query, begin and commit calls See first, which records the statement and throws when
 * its turn has come, so the inner gateway does not receive the failed one.
 */
#include "support/FaultGateway.h"

#include "host/Errors.h"

namespace testsupport {

FaultGateway::FaultGateway(std::unique_ptr<host::Gateway> inner, Reader reader)
    : inner_(std::move(inner)), reader_(reader) {}

std::unique_ptr<host::Gateway> FaultGateway::openReader() {
  if (reader_ == Reader::kNone) return nullptr;
  auto reader = inner_->openReader();
  if (!reader) return nullptr;
  ++readersGiven_;
  if (reader_ == Reader::kInner) return reader;
  // The reader gets its own count and fails its first statement, whatever FailAt was set on this
  // gateway.
  auto failing = std::make_unique<FaultGateway>(std::move(reader));
  failing->FailAt(1);
  return failing;
}

void FaultGateway::FailAt(int k, std::function<void(const Statement&)> error) {
  // Earlier statements stay recorded: after five of them, FailAt(2) sets base_ to 5 and fails the
  // seventh.
  base_ = static_cast<int>(statements_.size());
  failAt_ = k > 0 ? k : 0;
  error_ = std::move(error);
  failed_ = false;
}

int FaultGateway::Find(Kind kind, const std::string& fragment, int from) const {
  for (int i = from + 1; i <= count(); ++i) {
    const Statement& s = at(i);
    if (s.kind == kind && s.text.find(fragment) != std::string::npos) return i;
  }
  return 0;
}

void FaultGateway::See(Kind kind, const std::string& text, const host::ParamRow& params) {
  statements_.push_back({kind, text, params});
  // The count is at least 1 here, so a failAt_ of 0 does not match.
  if (count() != failAt_ || failed_) return;
  failed_ = true;
  // If error_ returns without throwing, the DbError below is raised instead.
  if (error_) error_(statements_.back());
  throw host::DbError("Injected failure of statement " + std::to_string(failAt_) + ": " + text,
                      "HY000");
}

void FaultGateway::execute(const std::string& sql, const host::ParamRow& params) {
  See(Kind::Execute, sql, params);
  inner_->execute(sql, params);
}

std::unique_ptr<host::Cursor> FaultGateway::query(const std::string& sql,
                                                  const host::ParamRow& params) {
  See(Kind::Query, sql, params);
  return inner_->query(sql, params);
}

void FaultGateway::begin() {
  See(Kind::Begin, "BEGIN", {});
  inner_->begin();
}

void FaultGateway::commit() {
  See(Kind::Commit, "COMMIT", {});
  inner_->commit();
}

}  // namespace testsupport
