#include "runtime/VoucherLayout.h"

#include "host/Helpers.h"
#include "runtime/AmountText.h"

namespace runtime {

namespace {

constexpr Qt::Alignment kText = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kNumber = Qt::AlignRight | Qt::AlignVCenter;

// Quantities and prices keep up to four decimals and drop trailing zeros; prices show two at
// least, like money.
std::string Quantity(const std::string& value) { return host::RoundDecimalText(value, 4); }

std::string Price(const std::string& value) {
  std::string text = host::RoundDecimalText(value, 4);
  const std::size_t point = text.find('.');
  const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
  if (decimals >= 2) return text;
  return point == std::string::npos ? text + ".00" : text + std::string(2 - decimals, '0');
}

bool IsZero(const std::string& value) { return host::RoundDecimalText(value, 4) == "0"; }

std::string AuxiliaryText(const std::vector<AuxiliaryCode>& codes) {
  std::string text;
  for (const AuxiliaryCode& code : codes) {
    if (!text.empty()) text += "  ";
    text += code.item + " " + code.code;
  }
  return text;
}

}  // namespace

std::string ChineseDate(const std::string& date) {
  if (!host::IsCalendarDate(date)) return date;
  const auto number = [&](std::size_t from, std::size_t count) {
    return std::to_string(std::stoi(date.substr(from, count)));
  };
  return date.substr(0, 4) + "年" + number(4, 2) + "月" + number(6, 2) + "日";
}

VoucherLayout LayOutVoucher(const VoucherDocument& voucher) {
  VoucherLayout layout;
  layout.title = voucher.typeName.empty() ? "凭证" : voucher.typeName;
  layout.number = "凭证号：" + voucher.type + "-" + voucher.number;
  layout.date = "日期：" + ChineseDate(voucher.date);
  layout.maker = "制单：" + voucher.maker;
  layout.posted = std::string("记账：") + (voucher.posted ? "已记账" : "未记账");
  layout.confirmation =
      "确认：" + (voucher.confirmed ? voucher.confirmedBy + " " + ChineseDate(voucher.confirmedDate)
                                    : std::string("未确认"));

  layout.columns = {
      {"摘要", kText, 14},       {"科目编码", kText, 8},    {"科目名称", kText, 14},
      {"辅助项", kText, 16},     {"币种", kCentre, 5},      {"汇率", kNumber, 7},
      {"外币金额", kNumber, 12}, {"借方金额", kNumber, 13}, {"贷方金额", kNumber, 13},
  };
  bool quantities = false;
  for (const VoucherLine& line : voucher.lines) quantities = quantities || !IsZero(line.quantity);
  if (quantities) {
    layout.columns.push_back({"数量", kNumber, 8});
    layout.columns.push_back({"单价", kNumber, 9});
  }

  for (const VoucherLine& line : voucher.lines) {
    const std::string amount = AmountFigures(line.amount, 2);
    const bool credit = line.direction < 0;
    std::vector<std::string> row = {
        line.summary,
        line.account,
        line.accountName,
        AuxiliaryText(line.auxiliary),
        line.currency,
        AmountFigures(line.rate, 4, false),
        AmountFigures(line.foreignAmount, 2),
        credit ? std::string() : amount,
        credit ? amount : std::string(),
    };
    if (quantities) {
      const bool hasQuantity = !IsZero(line.quantity);
      row.push_back(hasQuantity ? Quantity(line.quantity) : std::string());
      row.push_back(hasQuantity ? Price(line.price) : std::string());
    }
    layout.rows.push_back(std::move(row));
  }

  layout.totalsCaption = "合计　人民币（大写）：" + CapitalAmount(voucher.debitTotal);
  layout.debitTotal = AmountFigures(voucher.debitTotal, 2);
  layout.creditTotal = AmountFigures(voucher.creditTotal, 2);

  return layout;
}

}  // namespace runtime
