/*
 * Undoes vouchers in two ways: an unposted one is deleted with its lines and confirmation, a
 * posted one is answered by a new voucher with negated lines. Both read the header first, since
 * its posted flag decides which way is open, and both refuse a date in a closed period. A reversal
 * is found again through the link columns or, without them, through the mark at the start of its
 * lines' summaries. The text that writes that mark and the text that searches for it come from the
 * same function, so they must change together.
 */
#include "ledger/Corrections.h"

#include "host/Errors.h"
#include "host/Transaction.h"
#include "host/VoucherNumber.h"
#include "ledger/HeaderColumns.h"
#include "ledger/Numbering.h"
#include "ledger/OpenPeriod.h"
#include "ledger/Parameters.h"
#include "ledger/Periods.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"
#include "ledger/Voucher.h"
#include "runtime/Confirmation.h"

namespace ledger {

namespace {

constexpr const char* kReversal = "冲销";
constexpr const char* kUnposted = "F";
// The host's columns that link a reversal to its original.
constexpr const char* kReversedType = "NDA903";
constexpr const char* kReversedNumber = "NDA904";

bool HasReversalColumns(host::Gateway& gateway) {
  return HasHeaderColumns(gateway, {kReversedType, kReversedNumber});
}

// An empty result becomes nullopt, and rows after the first are not read. The column names are
// passed in because the link search answers from headers and the mark search from lines.
std::optional<VoucherKey> FirstVoucher(Rows rows, const char* type, const char* number) {
  if (!rows.Next()) return std::nullopt;
  return VoucherKey{rows.Text(type), rows.Text(number)};
}

std::optional<VoucherKey> ReversalOf(host::Gateway& gateway, const VoucherKey& original,
                                     bool linked) {
  if (linked)
    return FirstVoucher(
        Rows(gateway.query(sql::kSelectReversalByLink, {original.type, original.number})), "NDA001",
        "NDA002");
  // An empty summary leaves the bare mark. The query takes it both as a whole summary and, with a
  // space added, as the beginning of a longer one; the space keeps the mark of number 12 from
  // matching that of number 123.
  const std::string mark = ReversingSummary(original, "");
  return FirstVoucher(
      Rows(gateway.query(sql::kSelectReversalByMark, {original.type, original.number, mark,
                                                      host::StemLikePattern(mark + " ")})),
      "NDB001", "NDB002");
}

// `text` cut to at most `bytes` bytes, never inside a UTF-8 character.
std::string CutAtCharacter(const std::string& text, std::size_t bytes) {
  // The first byte after the cut decides: while it continues a character, the cut moves back. "冲销"
  // has six bytes; cut to 4, text[4] lies inside the second character and text[3] starts it, so
  // the three bytes of "冲" remain.
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

}  // namespace

int DeleteVoucher(host::Gateway& gateway, const VoucherKey& key) {
  // Without the table the confirmation's delete below is skipped, as it would fail there.
  const bool confirmations = runtime::HasConfirmations(gateway);
  host::Transaction transaction(gateway);
  const VoucherHeader header = ReadVoucherHeader(gateway, key);
  if (header.posted)
    throw host::HostError("Voucher " + key.ToString() +
                          " is posted: it is not deleted but unposted first (volhost unpost " +
                          key.ToString() + "), or reversed (volhost reverse " + key.ToString() +
                          ")");
  // A voucher that no period holds (its date typed wrong) can never be posted: deleting it is
  // the way out, so only a closed period keeps it.
  if (IsCalendarDate(header.date) && PeriodOfDate(gateway, CalendarPeriods(gateway), header.date))
    RequireWritableDate(gateway, header.date, "Voucher " + key.ToString());
  // Counted now, because the lines can no longer be read after the delete.
  const int lines = static_cast<int>(ReadVoucherLines(gateway, key).size());
  gateway.execute(sql::kDeleteLines, {key.type, key.number});
  if (confirmations) gateway.execute(sql::kDeleteConfirmation, {key.type, key.number});
  gateway.execute(sql::kDeleteHeader, {key.type, key.number});
  transaction.Commit();
  return lines;
}

std::string ReversingSummary(const VoucherKey& original, const std::string& summary,
                             std::size_t maxBytes) {
  std::string text = std::string(kReversal) + " " + original.ToString();
  if (!summary.empty()) text += " " + summary;
  // The mark stands in front, so a long original summary loses its end and the mark stays
  // searchable.
  return CutAtCharacter(text, maxBytes);
}

std::optional<Reversal> FindReversal(host::Gateway& gateway, const VoucherKey& original) {
  const auto key = ReversalOf(gateway, original, HasReversalColumns(gateway));
  if (!key) return std::nullopt;
  return Reversal{*key, ReadVoucherHeader(gateway, *key).posted};
}

VoucherKey ReverseVoucher(host::Gateway& gateway, const VoucherKey& original,
                          const std::string& date, const std::string& maker) {
  host::Transaction transaction(gateway);
  const VoucherHeader header = ReadVoucherHeader(gateway, original);
  if (!header.posted)
    throw host::HostError("Voucher " + original.ToString() +
                          " is not posted: delete it instead (volhost delete " +
                          original.ToString() + ")");
  // An original in a closed period is therefore refused under its own date and needs another one
  // given.
  const std::string newDate = date.empty() ? header.date : date;
  RequireWritableDate(
      gateway, newDate,
      "The reversal of " + original.ToString() +
          (date.empty() ? ", dated as the original (--date gives another date)" : std::string()));
  // An unposted reversal counts too; otherwise two could be made and both posted later.
  if (const auto earlier = FindReversal(gateway, original))
    throw host::HostError(
        "Voucher " + original.ToString() + " is reversed already by " + earlier->key.ToString() +
        (earlier->posted ? ", which is posted"
                         : ", which is not posted yet (post it, or delete it to reverse again)"));
  const auto lines = ReadVoucherLines(gateway, original);

  const VoucherKey reversing{original.type, NextFreeVoucherNumber(gateway, original.type, newDate)};
  // No amounts pass through here or through the line insert below: the parameters name the
  // original, and the statements take its figures from the ledger.
  gateway.execute(
      sql::kInsertReversingHeader,
      {reversing.number, newDate, maker, std::string(kUnposted), original.type, original.number});
  for (const VoucherLine& line : lines)
    gateway.execute(sql::kInsertReversingLine,
                    {reversing.number, ReversingSummary(original, line.summary), original.type,
                     original.number, line.line});
  // Where the columns are missing, the summaries just written are the only trace that FindReversal
  // can follow.
  if (HasReversalColumns(gateway))
    gateway.execute(sql::kLinkReversal,
                    {original.type, original.number, reversing.type, reversing.number});
  transaction.Commit();
  return reversing;
}

}  // namespace ledger
