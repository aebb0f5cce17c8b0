/*
 * Prints a trial balance in two passes. Every account and the totals first become a Line of
 * finished texts; the widths are then measured over all lines, headings included, and only after
 * that is anything written. Columns are aligned by terminal columns, not bytes, so Chinese and
 * Latin text line up.
 */
#include "runtime/TrialBalanceText.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/ListingLanguage.h"
#include "runtime/TableText.h"

namespace runtime {

namespace {

// The pairs have one order throughout: year opening, opening, period, year to date, closing.
// AccountLine, TotalsLine, Differences and the titles must change together, since only the index
// ties an amount to its title.
constexpr std::size_t kPairs = 5;
constexpr std::size_t kAmounts = 2 * kPairs;
constexpr const char* kGap = "  ";

// The cells of one line: code, name, then the debit and credit of each pair; an empty cell is
// left blank.
struct Line {
  std::string code, name;
  std::array<std::string, kAmounts> amounts;
};

// Fills one cell of the pair. When BalanceSide gives 1 the balance goes to the debit cell as it
// is, otherwise to the credit cell with its sign turned: a closing balance of -50 on the credit
// side is shown as 50 in amounts[9].
void PutBalance(Line& line, std::size_t pair, host::Decimal balance, int direction) {
  const int side = ledger::BalanceSide(balance, direction);
  line.amounts[2 * pair + (side == 1 ? 0 : 1)] = ShownAmount(side == 1 ? balance : -balance);
}

void PutPair(Line& line, std::size_t pair, const ledger::DebitCredit& amounts) {
  line.amounts[2 * pair] = ShownAmount(amounts.debit);
  line.amounts[2 * pair + 1] = ShownAmount(amounts.credit);
}

Line AccountLine(const ledger::AccountBalance& account) {
  Line line{account.code, account.name, {}};
  PutBalance(line, 0, account.yearOpening, account.direction);
  PutBalance(line, 1, account.opening, account.direction);
  PutPair(line, 2, account.period);
  PutPair(line, 3, account.yearToDate);
  PutBalance(line, 4, account.Closing(), account.direction);
  return line;
}

// Unlike an account's balances, which take one side, the totals show debit and credit in all five
// pairs.
Line TotalsLine(const ledger::TrialColumns& totals) {
  Line line{Say("合计", "Total"), "", {}};
  std::size_t pair = 0;
  for (const auto* amounts :
       {&totals.yearOpening, &totals.opening, &totals.period, &totals.yearToDate, &totals.closing})
    PutPair(line, pair++, *amounts);
  return line;
}

// Text wider than `width` is returned whole, never cut; the test also keeps the unsigned
// subtraction from wrapping.
std::string Padded(const std::string& text, std::size_t width, bool right) {
  const std::size_t used = Columns(text);
  const std::string blanks(used < width ? width - used : 0, ' ');
  return right ? blanks + text : text + blanks;
}

// The line without the blanks at its end.
void Emit(std::string text, std::ostream& out) {
  // For a line of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole text
  // is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  out << text << "\n";
}

// What does not balance, "期末余额 借方 1.00 贷方 2.00", pair by pair.
std::string Differences(const ledger::TrialColumns& totals,
                        const std::array<std::string, kPairs>& titles) {
  std::string text;
  std::size_t pair = 0;
  for (const auto* amounts : {&totals.yearOpening, &totals.opening, &totals.period,
                              &totals.yearToDate, &totals.closing}) {
    if (amounts->debit != amounts->credit) {
      if (!text.empty()) text += Say("；", "; ");
      text += titles[pair] + Say(" 借方 ", " debit ") + ShownAmount(amounts->debit) +
              Say(" 贷方 ", " credit ") + ShownAmount(amounts->credit);
    }
    // Counted for balanced pairs too, or the titles would slip out of step with the amounts.
    ++pair;
  }
  return text;
}

}  // namespace

void PrintTrialBalance(const ledger::TrialBalance& balance, std::ostream& out) {
  const std::array<std::string, kPairs> titles = {
      Say("年初余额", "Year opening"), Say("期初余额", "Opening"), Say("本期发生", "Period"),
      Say("本年累计", "Year to date"), Say("期末余额", "Closing")};
  const std::string debit = Say("借方", "Debit"), credit = Say("贷方", "Credit");

  std::vector<Line> lines;
  // Two more than the accounts: the debit and credit heading, and the totals.
  lines.reserve(balance.accounts.size() + 2);
  lines.push_back({Say("科目编码", "Account"), Say("科目名称", "Name"), {}});
  for (std::size_t k = 0; k < kAmounts; ++k) lines.back().amounts[k] = k % 2 ? credit : debit;
  for (const auto& account : balance.accounts) lines.push_back(AccountLine(account));
  lines.push_back(TotalsLine(balance.totals));

  std::size_t codeWidth = 0, nameWidth = 0, amountWidth = 0;
  for (const Line& line : lines) {
    codeWidth = std::max(codeWidth, Columns(line.code));
    nameWidth = std::max(nameWidth, Columns(line.name));
    for (const auto& amount : line.amounts) amountWidth = std::max(amountWidth, Columns(amount));
  }
  // A pair's title stands over both its columns.
  const std::size_t gap = Columns(kGap);
  // Half the title, rounded up, is the least width of one amount: "Year opening" takes 12 columns,
  // so each amount gets at least 6.
  for (const auto& title : titles) amountWidth = std::max(amountWidth, (Columns(title) + 1) / 2);
  const std::size_t pairWidth = 2 * amountWidth + gap;

  out << Say("科目余额表  期间 ", "Trial balance, period ") << balance.period.Key();
  if (!balance.accountPrefix.empty())
    out << Say("  科目 ", ", accounts ") << balance.accountPrefix << "…";
  out << "\n";

  std::string titleLine = Padded("", codeWidth, false) + kGap + Padded("", nameWidth, false);
  for (const auto& title : titles) {
    // Centres the title over its pair: with amounts of 10 columns and a gap of 2 the pair is 22
    // wide, and a title of 12 gets 5 blanks before it.
    const std::size_t left = (pairWidth - std::min(pairWidth, Columns(title))) / 2;
    titleLine += kGap + Padded(std::string(left, ' ') + title, pairWidth, false);
  }
  Emit(titleLine, out);

  for (const Line& line : lines) {
    std::string text =
        Padded(line.code, codeWidth, false) + kGap + Padded(line.name, nameWidth, false);
    for (const auto& amount : line.amounts) text += kGap + Padded(amount, amountWidth, true);
    Emit(text, out);
  }

  const std::size_t count = balance.accounts.size();
  out << Say("共 ", "") << count << Say(" 个科目", count == 1 ? " account" : " accounts");
  // Under an account prefix the totals cover a part of the ledger, which need not balance by
  // itself, so nothing is said about it.
  if (balance.accountPrefix.empty()) {
    if (balance.totals.Balanced())
      out << Say("，试算平衡", ", in balance");
    else
      out << Say("，试算不平衡：", ", out of balance: ") << Differences(balance.totals, titles);
  }
  out << "\n";
}

}  // namespace runtime
