/*
 * Prints the vouchers as an aligned table, measuring first and writing afterwards. The titles and
 * the two state words are chosen by language before the widths are taken, because their lengths
 * differ. The heading and the vouchers go through the same row function, so they share one set of
 * widths.
 */
#include "runtime/VoucherListText.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#include "runtime/ListingLanguage.h"
#include "runtime/TableText.h"

namespace runtime {

void PrintVoucherList(const std::vector<ledger::VoucherSummary>& vouchers, std::ostream& out) {
  const std::string posted = Say("已记账", "posted"), unposted = Say("未记账", "unposted");
  const std::array<std::string, 7> titles = {Say("凭证", "VOUCHER"),   Say("日期", "DATE"),
                                             Say("借方合计", "DEBIT"), Say("贷方合计", "CREDIT"),
                                             Say("记账", "POSTED"),    Say("制单", "MAKER"),
                                             Say("行数", "LINES")};
  // Widths in terminal columns: at least the title's, and what the cells need.
  std::array<std::size_t, 7> width{};
  for (std::size_t c = 0; c < titles.size(); ++c) width[c] = Columns(titles[c]);
  // Eight columns hold a date as the ledger stores it, YYYYMMDD.
  width[1] = std::max<std::size_t>(width[1], 8);
  // Debit and credit share the larger width, so the two amount columns look alike.
  width[2] = width[3] = std::max<std::size_t>({width[2], width[3], 14});
  width[4] = std::max({width[4], Columns(posted), Columns(unposted)});
  width[5] = std::max<std::size_t>(width[5], 8);
  width[6] = std::max<std::size_t>(width[6], 5);
  for (const auto& v : vouchers) width[0] = std::max(width[0], v.key.ToString().size());

  TableText table(out);
  // The date cell has no gap after it, since the right-aligned debit cell brings two columns of
  // its own; after the credit cell the gap is appended.
  const auto row = [&](const std::array<std::string, 7>& cells) {
    table.Left(cells[0], width[0] + 2);
    table.Left(cells[1], width[1]);
    table.Right(cells[2], width[2] + 2);
    table.Right(cells[3], width[3] + 2);
    table.Append("  ");
    table.Left(cells[4], width[4] + 2);
    table.Left(cells[5], width[5] + 2);
    table.Right(cells[6], width[6]);
    table.Append("\n");
  };
  row(titles);
  for (const auto& v : vouchers)
    row({v.key.ToString(), v.date, ShownAmount(v.debit), ShownAmount(v.credit),
         v.posted ? posted : unposted, v.maker, std::to_string(v.lines)});
  // The count below goes straight to the stream, so the table's text has to be out before it.
  table.Flush();
  const std::size_t count = vouchers.size();
  // In English the leading word is empty and the noun is singular for 1 only: "1 voucher", "0
  // vouchers".
  out << Say("共 ", "") << count << Say(" 张凭证", count == 1 ? " voucher" : " vouchers") << "\n";
}

}  // namespace runtime
