#include "runtime/VoucherPrinter.h"

#include <charconv>
#include <cmath>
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
  char buffer[400];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals)
          .ptr;
  return std::string(buffer, end);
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

// Appends `text` filled with blanks to `width` columns (one blank at least between columns).
void Left(std::string& line, const std::string& text, std::size_t width) {
  const std::size_t used = Columns(text);
  line += text;
  line.append(used >= width ? 1 : width - used, ' ');
}

void Right(std::string& line, const std::string& text, std::size_t width) {
  const std::size_t used = Columns(text);
  line.append(used >= width ? 1 : width - used, ' ');
  line += text;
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
  // The lines are made in one text and written at once: a voucher may have a thousand.
  std::string text;
  Left(text, "行", 5);
  Left(text, "科目", 12);
  Left(text, "方向", 4);
  Left(text, "币种", 6);
  Right(text, "汇率", 10);
  Right(text, "外币金额", 16);
  Right(text, "本币金额", 16);
  Right(text, "数量", 14);
  Right(text, "单价", 14);
  text += "  部门 客户 供应商 项目 职员 摘要 科目名称\n";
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
    Left(text, Code(no), 5);
    Left(text, Code(account), 12);
    Left(text, direction == 1 ? "借" : direction == -1 ? "贷" : dir.AsString(), 4);
    Left(text, Code(currency), 6);
    Right(text, Fixed(rate.AsFloat(), 4), 10);
    Right(text, Fixed(foreign.AsFloat(), 2), 16);
    Right(text, Fixed(local, 2), 16);
    Right(text, Fixed(quantity.AsFloat(), 4), 14);
    Right(text, Fixed(price.AsFloat(), 4), 14);
    for (const host::TField* code : codes) {
      text += "  ";
      text += Code(*code);
    }
    text += "\n";
  }
  out << text;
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
