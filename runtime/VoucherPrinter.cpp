#include "runtime/VoucherPrinter.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "host/Errors.h"
#include "host/Helpers.h"

namespace runtime {

namespace {

std::string Text(const host::DbValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  if (const auto* real = std::get_if<double>(&value)) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", *real);
    return buffer;
  }
  return {};
}

double Number(const host::DbValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return static_cast<double>(*whole);
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* text = std::get_if<std::string>(&value)) {
    try {
      return std::stod(*text);
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

// A number with exactly `decimals` decimals, rounded like money; never "-0.00".
std::string Fixed(double value, int decimals) {
  double rounded = host::FourOutFiveIn(value, decimals);
  if (rounded == 0) rounded = 0;  // drops the sign of a negative zero
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  return buffer;
}

// A code column: "-" stands for an empty code so that the columns stay countable.
std::string Code(const host::DbValue& value) {
  std::string text = Text(value);
  return text.empty() ? "-" : text;
}

// Columns the text takes on a terminal: a Chinese character takes two.
std::size_t Columns(const std::string& text) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    columns += length >= 3 ? 2 : 1;
    i += length;
  }
  return columns;
}

std::string Left(const std::string& text, std::size_t width) {
  const std::size_t used = Columns(text);
  return used >= width ? text + " " : text + std::string(width - used, ' ');
}

std::string Right(const std::string& text, std::size_t width) {
  const std::size_t used = Columns(text);
  return used >= width ? " " + text : std::string(width - used, ' ') + text;
}

}  // namespace

void PrintVoucher(host::Gateway& gateway, const std::string& type, const std::string& number,
                  std::ostream& out) {
  auto header = gateway.query(
      "select NDA003,NDA007,NDA008,NDA009,NDA011 from KJSNDA"
      " where NDA001 = :NDA001 and NDA002 = :NDA002",
      {type, number});
  if (!header->next()) throw host::HostError("Voucher " + type + "-" + number + " not found");
  const std::string date = Text(header->value(0));
  const double debitTotal = Number(header->value(1));
  const double creditTotal = Number(header->value(2));
  const std::string user = Text(header->value(3));
  const std::string posted = Text(header->value(4));

  std::string typeName;
  auto types = gateway.query("select NUA002 from KJSNUA where NUA001 = :NUA001", {type});
  if (types->next()) typeName = Text(types->value(0));

  out << "凭证 " << type << "-" << number;
  if (!typeName.empty()) out << " " << typeName;
  out << "\n";
  out << "日期 " << date << "  制单 " << user << "  记账 " << (posted.empty() ? "-" : posted)
      << "\n";
  out << "合计 借 " << Fixed(debitTotal, 2) << "  贷 " << Fixed(creditTotal, 2) << "\n";

  auto lines = gateway.query(
      "select NDB003,NDB005,NDB006,NDB007,NDB008,NDB009,NDB010,NDB014,NDB015,"
      "NDB011,NDB012,NDB013,NDB016,NDB027,NDB004,NBA004"
      " from KJSNDB left join KJSNBA on NBA001 = NDB005"
      " where NDB001 = :NDB001 and NDB002 = :NDB002 order by NDB003",
      {type, number});
  out << Left("行", 5) << Left("科目", 12) << Left("方向", 4) << Left("币种", 6)
      << Right("汇率", 10) << Right("外币金额", 16) << Right("本币金额", 16) << Right("数量", 14)
      << Right("单价", 14) << "  部门 客户 供应商 项目 职员 摘要 科目名称\n";
  double debits = 0;
  double credits = 0;
  int count = 0;
  while (lines->next()) {
    const int direction = static_cast<int>(Number(lines->value(2)));
    const double local = Number(lines->value(6));
    (direction == 1 ? debits : credits) += local;
    ++count;
    std::ostringstream line;
    line << Left(Code(lines->value(0)), 5) << Left(Code(lines->value(1)), 12)
         << Left(direction == 1    ? "借"
                 : direction == -1 ? "贷"
                                   : Text(lines->value(2)),
                 4)
         << Left(Code(lines->value(3)), 6) << Right(Fixed(Number(lines->value(4)), 4), 10)
         << Right(Fixed(Number(lines->value(5)), 2), 16) << Right(Fixed(local, 2), 16)
         << Right(Fixed(Number(lines->value(7)), 4), 14)
         << Right(Fixed(Number(lines->value(8)), 4), 14);
    for (int column = 9; column <= 15; ++column) line << "  " << Code(lines->value(column));
    out << line.str() << "\n";
  }
  out << "分录 " << count << " 行  借 " << Fixed(debits, 2) << "  贷 " << Fixed(credits, 2) << "\n";

  // The time of confirmation is left out: it would make two printouts of one voucher differ.
  auto confirmation = gateway.query(
      "select CNF003,CNF004,CNF005,CNF006 from HOSTCONFIRM"
      " where CNF001 = :CNF001 and CNF002 = :CNF002",
      {type, number});
  if (confirmation->next()) {
    out << "确认 日期 " << Code(confirmation->value(0)) << "  用户 " << Code(confirmation->value(1))
        << "  模块 " << Code(confirmation->value(2)) << "  说明 " << Code(confirmation->value(3))
        << "\n";
  } else {
    out << "确认 无\n";
  }
  out.flush();
}

std::string VoucherText(host::Gateway& gateway, const std::string& type,
                        const std::string& number) {
  std::ostringstream out;
  PrintVoucher(gateway, type, number, out);
  return out.str();
}

}  // namespace runtime
