#pragma once
// What a carry-forward is asked to do, read once from where it came (the wizard's page two or
// the values a calling module passed) and then passed on unchanged.
#include <string>

namespace volda28 {

// The two ways in: the wizard, or a calling module that passes a voucher date.
enum class Way { kAttended, kUnattended };

struct CarryForwardRequest {
  Way way = Way::kAttended;
  // "YYYY", one separator character and "MM", read by position (the text of the transfer-month
  // field).
  std::string transferMonth;
  // The voucher date "YYYYMMDD" as given; it has not been checked yet.
  std::string voucherDate;
  std::string voucherType;      // NUA001
  std::string voucherTypeName;  // NUA002, as the list shows it
  // "按本期余额的相反方向结转": each balance moved against its own sign, not against the
  // account's normal balance direction.
  bool reverseBySign = false;
};

}  // namespace volda28
