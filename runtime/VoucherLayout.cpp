/*
 * Turns the ledger's values into finished cell texts and captions, so that whoever shows them only
 * has to place them. The title block is filled first, then the columns are fixed, then each line
 * gives one row and one pair of amounts, and the totals come last. Whether a line has a quantity
 * must be known before the rows are made, because it decides how many cells each row gets. The
 * amounts kept beside the rows are plain decimals, meant for adding up rather than for showing.
 */
#include "runtime/VoucherLayout.h"

#include <optional>

#include "host/Errors.h"
#include "host/Helpers.h"
#include "host/VoucherNumber.h"
#include "runtime/AmountText.h"

namespace runtime {

namespace {

constexpr Qt::Alignment kText = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kNumber = Qt::AlignRight | Qt::AlignVCenter;

// Quantities and prices keep up to four decimals and drop trailing zeros; prices show two at
// least, like money.
std::string Quantity(const std::string& value) { return host::RoundDecimalText(value, 4); }

// A rounded "12" has no decimals and becomes "12.00", "12.5" gets one zero and becomes "12.50",
// and "12.3456" stays as it is.
std::string Price(const std::string& value) {
  std::string text = host::RoundDecimalText(value, 4);
  const std::size_t point = text.find('.');
  const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
  if (decimals >= 2) return text;
  return point == std::string::npos ? text + ".00" : text + std::string(2 - decimals, '0');
}

// Rounding first makes the test agree with what would be shown: 0.00004 counts as zero.
bool IsZero(const std::string& value) { return host::RoundDecimalText(value, 4) == "0"; }

// Two spaces part the items and one parts a name from its code, as in "部门 01  客户 C01".
std::string AuxiliaryText(const std::vector<AuxiliaryCode>& codes) {
  std::string text;
  for (const AuxiliaryCode& code : codes) {
    if (!text.empty()) text += "  ";
    text += code.item + " " + code.code;
  }
  return text;
}

// The first character of a UTF-8 text.
std::string FirstCharacter(const std::string& text) {
  if (text.empty()) return {};
  const auto lead = static_cast<unsigned char>(text[0]);
  // The high bits of the first byte tell how many bytes the character has. 记 starts with 0xE8, and
  // 0xE8 >> 4 is 14, so three bytes are taken.
  const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : 4;
  return text.substr(0, length);
}

// The running number after the stem that the type's numbering mode makes of the date; none
// for a number that does not start with the stem or whose tail is not all digits.
std::optional<unsigned long long> RunningNumber(const VoucherDocument& voucher) {
  std::string stem;
  try {
    stem = host::VoucherNumberStem(host::ParseNumberingMode(voucher.numberingMode),
                                   voucher.numberPrefix, voucher.date);
  } catch (const host::HostError&) {
    return std::nullopt;  // a type without a mode, or none at all
  }
  // The number must be longer than the stem, so the tail has at least one digit; std::stoull
  // throws on an empty text.
  if (voucher.number.size() <= stem.size() || voucher.number.compare(0, stem.size(), stem) != 0)
    return std::nullopt;
  const std::string tail = voucher.number.substr(stem.size());
  // Eighteen digits fit in 64 bits, so the conversion cannot overflow. With the stem 200412, the
  // number 20041200000003 leaves the tail 00000003, which reads as 3.
  if (tail.size() > 18 || tail.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoull(tail);
}

// A line without a currency code counts as local. When the ledger names no local currency, a line
// with a code counts as foreign and shows its rate and foreign amount.
bool InLocalCurrency(const VoucherLine& line, const std::string& localCurrency) {
  return line.currency.empty() || line.currency == localCurrency;
}

// A text that cannot be parsed adds 0 to the carried totals instead of stopping the whole layout.
host::Decimal Money(const std::string& text) {
  try {
    return host::Decimal::Parse(text);
  } catch (const host::HostError&) {
    return 0;
  }
}

}  // namespace

std::string ChineseDate(const std::string& date) {
  // The check comes first because the substrings and std::stoi below rely on eight digits. Going
  // through an integer drops leading zeros: 20040105 becomes 2004年1月5日.
  if (!host::IsCalendarDate(date)) return date;
  const auto number = [&](std::size_t from, std::size_t count) {
    return std::to_string(std::stoi(date.substr(from, count)));
  };
  return date.substr(0, 4) + "年" + number(4, 2) + "月" + number(6, 2) + "日";
}

std::string NumberAsRead(const VoucherDocument& voucher) {
  const auto running = RunningNumber(voucher);
  if (!running) return voucher.number;
  const std::string word = FirstCharacter(voucher.typeName);
  return (word.empty() ? std::string() : word + "字") + "第 " + std::to_string(*running) + " 号";
}

std::string SignatureText(const VoucherSignature& signature) {
  return signature.caption + "：" + signature.name;
}

VoucherLayout LayOutVoucher(const VoucherDocument& voucher) {
  VoucherLayout layout;
  layout.company = "单位：" + voucher.company;
  layout.title = voucher.typeName.empty() ? "凭证" : voucher.typeName;
  layout.date = "日期：" + ChineseDate(voucher.date);
  layout.number = "凭证号：" + NumberAsRead(voucher);
  layout.reference = voucher.type + "-" + voucher.number;
  // A count of 0 is what a writer that does not count puts there: the space stays to fill.
  layout.attachments = voucher.attachments > 0
                           ? "附单据 " + std::to_string(voucher.attachments) + " 张"
                           : std::string("附单据　　　张");
  layout.signatures = {
      {"会计主管", ""}, {"记账", voucher.poster}, {"审核", ""},
      {"出纳", ""},     {"制单", voucher.maker},
  };
  layout.state = voucher.posted ? "已记账" : "未记账";
  layout.confirmation =
      "确认：" + (voucher.confirmed ? voucher.confirmedBy + " " + ChineseDate(voucher.confirmedDate)
                                    : std::string("未确认"));

  // The order must match VoucherColumnIndex and the order of the cells in each row, since they are
  // joined by position alone. The widths are shares, not percentages: these nine add up to 102.
  layout.columns = {
      {"摘要", kText, 14},       {"科目编码", kText, 8},    {"科目名称", kText, 14},
      {"辅助项", kText, 16},     {"币种", kCentre, 5},      {"汇率", kNumber, 7},
      {"外币金额", kNumber, 12}, {"借方金额", kNumber, 13}, {"贷方金额", kNumber, 13},
  };
  bool quantities = false;
  // One line with a quantity is enough to give all rows the two extra columns.
  for (const VoucherLine& line : voucher.lines) quantities = quantities || !IsZero(line.quantity);
  if (quantities) {
    layout.columns.push_back({"数量", kNumber, 8});
    layout.columns.push_back({"单价", kNumber, 9});
  }

  for (const VoucherLine& line : voucher.lines) {
    const std::string amount = AmountFigures(line.amount, 2);
    const bool credit = line.direction < 0;
    // The rate and the foreign amount of a line in the local currency would only repeat it.
    const bool local = InLocalCurrency(line, voucher.localCurrency);
    // The amount goes to the debit or the credit cell by the direction, and the other cell stays
    // empty.
    std::vector<std::string> row = {
        line.summary,
        line.account,
        line.accountName,
        AuxiliaryText(line.auxiliary),
        line.currency,
        local ? std::string() : AmountFigures(line.rate, 4, false),
        local ? std::string() : AmountFigures(line.foreignAmount, 2),
        credit ? std::string() : amount,
        credit ? amount : std::string(),
    };
    // A line without a quantity still gets two empty cells, so its row stays as long as the list
    // of columns.
    if (quantities) {
      const bool hasQuantity = !IsZero(line.quantity);
      row.push_back(hasQuantity ? Quantity(line.quantity) : std::string());
      row.push_back(hasQuantity ? Price(line.price) : std::string());
    }
    layout.rows.push_back(std::move(row));
    // Kept as a number, so the pages can add amounts without reading formatted texts such as
    // "5,372,898.66" back.
    const host::Decimal value = Money(line.amount);
    layout.amounts.push_back(credit ? VoucherRowAmounts{0, value} : VoucherRowAmounts{value, 0});
  }

  // These totals come from the voucher's header and not from adding up the lines. The amount in
  // words is made from the debit total.
  layout.totalsCaption = "合计　人民币（大写）：" + CapitalAmount(voucher.debitTotal);
  layout.debitTotal = AmountFigures(voucher.debitTotal, 2);
  layout.creditTotal = AmountFigures(voucher.creditTotal, 2);

  return layout;
}

}  // namespace runtime
