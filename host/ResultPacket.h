#pragma once
// The text form of a query result that GetSQLData returns and LoadFromString reads: field
// names, types and data sizes, then the rows, with NULLs kept apart from empty texts.
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/FieldValue.h"  // ValueText, for those who read the values of a packet
#include "host/Gateway.h"

namespace host {

struct ResultData {
  std::vector<FieldInfo> fields;
  std::vector<std::vector<DbValue>> rows;
};

// Reads the whole cursor into a packet.
VOLHOST_API std::string EncodeResultPacket(Cursor& cursor);
VOLHOST_API std::string EncodeResultPacket(const ResultData& data);
// Raises HostError on a malformed packet.
VOLHOST_API ResultData DecodeResultPacket(const std::string& packet);

// A cursor over data held in memory (used by the packet reader and by tests).
class VOLHOST_API MemoryCursor : public Cursor {
 public:
  explicit MemoryCursor(ResultData data) : data_(std::move(data)) {}
  const std::vector<FieldInfo>& fields() const override { return data_.fields; }
  bool next() override { return ++row_ < data_.rows.size(); }
  const DbValue& value(std::size_t column) const override { return data_.rows.at(row_).at(column); }
  void takeRow(std::vector<DbValue>& row) override;

 private:
  ResultData data_;
  std::size_t row_ = static_cast<std::size_t>(-1);
};

}  // namespace host
