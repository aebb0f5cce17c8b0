/*
 * Notes statements and transaction steps as text in the caller's vector, then forwards them to the
 * wrapped gateway. The entry is added before the call, so a statement that throws is still on
 * record. Values follow their statement on indented lines within the same entry, with clock times
 * masked.
 */
#include "support/RecordingGateway.h"

#include <charconv>

namespace testsupport {

namespace {

std::string Shortest(double value) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// A confirmation's local time ("YYYY-MM-DD hh:mm:ss.zzz") differs on every run.
bool IsClockTime(const std::string& text) {
  // Only the length and the separators are checked: 2004-01-31 10:20:30.123 is masked, while
  // 20040131 stays a quoted text. The size test comes first to keep the indexing in range.
  return text.size() == 23 && text[4] == '-' && text[7] == '-' && text[10] == ' ' &&
         text[13] == ':' && text[16] == ':' && text[19] == '.';
}

std::string ValueText(const host::ParamValue& value) {
  if (const auto* text = std::get_if<std::string>(&value))
    return IsClockTime(*text) ? "<time>" : "'" + *text + "'";
  if (const auto* whole = std::get_if<int>(&value)) return std::to_string(*whole);
  if (const auto* exact = std::get_if<host::Decimal>(&value)) return exact->ToString();
  return Shortest(std::get<double>(value));
}

}  // namespace

RecordingGateway::RecordingGateway(std::unique_ptr<host::Gateway> inner,
                                   std::vector<std::string>& record)
    : inner_(std::move(inner)), record_(record) {}

void RecordingGateway::Record(const char* kind, const std::string& sql,
                              const host::ParamRow& params) {
  std::string line = std::string(kind) + " " + sql;
  for (const host::ParamValue& value : params) line += "\n    " + ValueText(value);
  record_.push_back(line);
}

void RecordingGateway::execute(const std::string& sql, const host::ParamRow& params) {
  Record("execute", sql, params);
  inner_->execute(sql, params);
}

std::unique_ptr<host::Cursor> RecordingGateway::query(const std::string& sql,
                                                      const host::ParamRow& params) {
  Record("query", sql, params);
  return inner_->query(sql, params);
}

void RecordingGateway::begin() {
  record_.push_back("begin");
  inner_->begin();
}

void RecordingGateway::commit() {
  record_.push_back("commit");
  inner_->commit();
}

void RecordingGateway::rollback() {
  record_.push_back("rollback");
  inner_->rollback();
}

}  // namespace testsupport
