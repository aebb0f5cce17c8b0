#include "ledger/Corrections.h"

#include "host/Errors.h"
#include "host/Helpers.h"
#include "host/Transaction.h"
#include "ledger/Numbering.h"
#include "ledger/Periods.h"
#include "ledger/Statements.h"
#include "ledger/Voucher.h"

namespace ledger {

namespace {

constexpr const char* kReversal = "冲销";
constexpr const char* kUnposted = "F";

// `text` cut to at most `bytes` bytes, never inside a UTF-8 character.
std::string CutAtCharacter(const std::string& text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

}  // namespace

int DeleteVoucher(host::Gateway& gateway, const VoucherKey& key) {
  host::Transaction transaction(gateway);
  const VoucherHeader header = ReadVoucherHeader(gateway, key);
  if (header.posted)
    throw host::HostError("Voucher " + key.ToString() +
                          " is posted: it is not deleted but reversed (volhost reverse " +
                          key.ToString() + ")");
  const int lines = static_cast<int>(ReadVoucherLines(gateway, key).size());
  gateway.execute(sql::kDeleteLines, {key.type, key.number});
  gateway.execute(sql::kDeleteConfirmation, {key.type, key.number});
  gateway.execute(sql::kDeleteHeader, {key.type, key.number});
  transaction.Commit();
  return lines;
}

std::string ReversingSummary(const VoucherKey& original, const std::string& summary,
                             std::size_t maxBytes) {
  std::string text = std::string(kReversal) + " " + original.ToString();
  if (!summary.empty()) text += " " + summary;
  return CutAtCharacter(text, maxBytes);
}

VoucherKey ReverseVoucher(host::Gateway& gateway, const VoucherKey& original,
                          const std::string& date, const std::string& maker) {
  host::Transaction transaction(gateway);
  const VoucherHeader header = ReadVoucherHeader(gateway, original);
  if (!header.posted)
    throw host::HostError("Voucher " + original.ToString() +
                          " is not posted: delete it instead (volhost delete " +
                          original.ToString() + ")");
  const std::string newDate = date.empty() ? header.date : date;
  if (!host::IsCalendarDate(newDate))
    throw host::HostError("'" + newDate + "' is not a calendar date YYYYMMDD");
  const auto lines = ReadVoucherLines(gateway, original);

  const VoucherKey reversing{original.type, NextFreeVoucherNumber(gateway, original.type, newDate)};
  gateway.execute(
      sql::kInsertReversingHeader,
      {reversing.number, newDate, maker, std::string(kUnposted), original.type, original.number});
  for (const VoucherLine& line : lines)
    gateway.execute(sql::kInsertReversingLine,
                    {reversing.number, ReversingSummary(original, line.summary), original.type,
                     original.number, line.line});
  transaction.Commit();
  return reversing;
}

}  // namespace ledger
