#include "runtime/VoucherPrinter.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <vector>

#include "host/DataSet.h"
#include "host/Errors.h"
#include "host/Helpers.h"

namespace runtime {

namespace {

// A number with exactly `decimals` decimals, rounded like money; never "-0.00".
std::string Fixed(double value, int decimals) {
  double rounded = host::FourOutFiveIn(value, decimals);
  if (rounded == 0) rounded = 0;  // drops the sign of a negative zero
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  return buffer;
}

// A code column: "-" stands for an empty code so that the columns stay countable.
std::string Code(const host::TField& field) {
  std::string text = field.AsString();
  return text.empty() ? "-" : text;
}

// The rows of a query, read through the host's datasets so that values read as they do in a
// form.
struct Rows {
  Rows(host::Gateway& gateway, const std::string& select, const host::ParamRow& params) {
    data.LoadFromCursor(*gateway.query(select, params));
    data.First();
  }
  const host::TField& operator[](const char* name) const { return data.FieldByName(name); }
  host::TDataSet data;
};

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
  Rows header(gateway,
              "select NDA003,NDA007,NDA008,NDA009,NDA011 from KJSNDA"
              " where NDA001 = :NDA001 and NDA002 = :NDA002",
              {type, number});
  if (header.data.IsEmpty()) throw host::HostError("Voucher " + type + "-" + number + " not found");
  Rows types(gateway, "select NUA002 from KJSNUA where NUA001 = :NUA001", {type});
  const std::string typeName = types.data.IsEmpty() ? std::string() : types["NUA002"].AsString();

  out << "凭证 " << type << "-" << number;
  if (!typeName.empty()) out << " " << typeName;
  out << "\n";
  out << "日期 " << header["NDA003"].AsString() << "  制单 " << header["NDA009"].AsString()
      << "  记账 " << Code(header["NDA011"]) << "\n";
  out << "合计 借 " << Fixed(header["NDA007"].AsFloat(), 2) << "  贷 "
      << Fixed(header["NDA008"].AsFloat(), 2) << "\n";

  Rows lines(gateway,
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
  // Fields are found once; the loop reads them for each line.
  const host::TField &no = lines["NDB003"], &account = lines["NDB005"], &dir = lines["NDB006"],
                     &currency = lines["NDB007"], &rate = lines["NDB008"],
                     &foreign = lines["NDB009"], &amount = lines["NDB010"],
                     &quantity = lines["NDB014"], &price = lines["NDB015"];
  std::vector<const host::TField*> codes;
  for (const char* code : {"NDB011", "NDB012", "NDB013", "NDB016", "NDB027", "NDB004", "NBA004"})
    codes.push_back(&lines[code]);
  for (; !lines.data.Eof(); lines.data.Next()) {
    const int direction = dir.AsInteger();
    const double local = amount.AsFloat();
    (direction == 1 ? debits : credits) += local;
    out << Left(Code(no), 5) << Left(Code(account), 12)
        << Left(direction == 1    ? "借"
                : direction == -1 ? "贷"
                                  : dir.AsString(),
                4)
        << Left(Code(currency), 6) << Right(Fixed(rate.AsFloat(), 4), 10)
        << Right(Fixed(foreign.AsFloat(), 2), 16) << Right(Fixed(local, 2), 16)
        << Right(Fixed(quantity.AsFloat(), 4), 14) << Right(Fixed(price.AsFloat(), 4), 14);
    for (const host::TField* code : codes) out << "  " << Code(*code);
    out << "\n";
  }
  out << "分录 " << lines.data.RecordCount() << " 行  借 " << Fixed(debits, 2) << "  贷 "
      << Fixed(credits, 2) << "\n";

  // The time of confirmation is left out: it would make two printouts of one voucher differ.
  Rows confirmation(gateway,
                    "select CNF003,CNF004,CNF005,CNF006 from HOSTCONFIRM"
                    " where CNF001 = :CNF001 and CNF002 = :CNF002",
                    {type, number});
  if (confirmation.data.IsEmpty()) {
    out << "确认 无\n";
  } else {
    out << "确认 日期 " << Code(confirmation["CNF003"]) << "  用户 " << Code(confirmation["CNF004"])
        << "  模块 " << Code(confirmation["CNF005"]) << "  说明 " << Code(confirmation["CNF006"])
        << "\n";
  }
  out.flush();
  // A full disk or a closed pipe: the voucher is in the ledger, but nobody saw it.
  if (!out) throw host::HostError("The voucher printout could not be written");
}

std::string VoucherText(host::Gateway& gateway, const std::string& type,
                        const std::string& number) {
  std::ostringstream out;
  PrintVoucher(gateway, type, number, out);
  return out.str();
}

}  // namespace runtime
