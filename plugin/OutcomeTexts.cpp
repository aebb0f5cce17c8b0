/*
 * Turns a generation's outcome into text, in Chinese for the user's messages and in English words
 * for the host's report. A balance is built the same way for both: Identity gives the part that is
 * always written, Particulars the pairs that apply to that balance, and the caller supplies the
 * names and the punctuation. Nothing is kept between calls, and texts follow the order of the
 * input.
 */
#include "plugin/OutcomeTexts.h"

#include <charconv>
#include <utility>

namespace volda28 {

namespace {

// The quantity's shortest text, as the ledger holds it.
std::string QuantityText(double quantity) {
  // The shortest form of a double that reads back unchanged takes at most 24 characters, so 32
  // suffice; to_chars writes no terminator, hence the end pointer.
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, quantity).ptr);
}

// What sets a balance apart beyond its account, currency and local amount, as pairs of a
// name and a value; the names are given in the order foreign amount, quantity, employee,
// department, customer, supplier, project.
std::vector<std::pair<const char*, std::string>> Particulars(const BalanceRow& row,
                                                             const char* const (&names)[7]) {
  std::vector<std::pair<const char*, std::string>> particulars;
  // The foreign amount is named only where it differs from the local one, so equal amounts are not
  // written twice.
  if (row.AMOUNTYB != row.AMOUNTBB) particulars.emplace_back(names[0], row.AMOUNTYB.ToString());
  if (row.NUM != 0) particulars.emplace_back(names[1], QuantityText(row.NUM));
  // The order must match names[2] to names[6]; an empty code is skipped without shifting the names
  // of the others.
  const std::string* codes[] = {&row.NFA005, &row.NFA006, &row.NFA007, &row.NFA008, &row.NFA009};
  for (int i = 0; i < 5; ++i)
    if (!codes[i]->empty()) particulars.emplace_back(names[i + 2], *codes[i]);
  return particulars;
}

std::string Identity(const BalanceRow& row) {
  return row.NFA001 + " " + row.NFA004 + " " + row.AMOUNTBB.ToString();
}

}  // namespace

// Needs at least one voucher, since front() and back() are undefined on an empty vector.
host::TextList VoucherMadeArgs(const std::vector<PostedVoucher>& vouchers) {
  const auto named = [](const PostedVoucher& voucher) {
    return voucher.typeName + "-" + voucher.number;
  };
  if (vouchers.size() == 1) return {named(vouchers.front())};
  return {named(vouchers.front()), named(vouchers.back()), std::to_string(vouchers.size())};
}

std::string MissingProfitAccountsArg(const std::vector<MissingProfitAccount>& missing) {
  std::string text;
  for (const MissingProfitAccount& m : missing)
    text += (text.empty() ? "" : "、") + m.account +
            (m.profitAccount.empty() ? std::string("（未设本年利润科目）")
                                     : "（本年利润科目 " + m.profitAccount + "）");
  return text;
}

std::string LeftBelowACentArg(const std::vector<BalanceRow>& left) {
  static const char* const kNames[7] = {"外币", "数量", "职员", "部门", "客户", "供应商", "项目"};
  std::string text;
  for (const BalanceRow& row : left) {
    text += (text.empty() ? "" : "、") + Identity(row);
    // Collected apart so that a balance without particulars gets no empty brackets.
    std::string more;
    for (const auto& [name, value] : Particulars(row, kNames))
      more += (more.empty() ? "" : "，") + std::string(name) + " " + value;
    if (!more.empty()) text += "（" + more + "）";
  }
  return text;
}

std::vector<std::string> LeftBelowACentTexts(const std::vector<BalanceRow>& left) {
  static const char* const kNames[7] = {"foreign",  "quantity", "employee", "department",
                                        "customer", "supplier", "project"};
  std::vector<std::string> texts;
  for (const BalanceRow& row : left) {
    std::string text = Identity(row);
    for (const auto& [name, value] : Particulars(row, kNames))
      text += std::string(" ") + name + " " + value;
    texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace volda28
