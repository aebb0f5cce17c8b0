#include "runtime/VoucherPrinter.h"

#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "host/Errors.h"
#include "host/FieldValue.h"
#include "ledger/Rows.h"
#include "runtime/FixedText.h"
#include "runtime/ListingLanguage.h"
#include "runtime/TableText.h"

namespace runtime {

namespace {

// The rows of a query, read from its cursor as they come: a value reads as a dataset's field
// would read it (host/FieldValue.h), without a copy of every row into a dataset first.
class Rows {
 public:
  Rows(host::Gateway& gateway, const std::string& select, const host::ParamRow& params)
      : cursor_(gateway.query(select, params)), fields_(cursor_->fields()) {
    Next();
  }
  bool OnRow() const { return onRow_; }
  // The row's values change places with those of the row before, whose room they reuse.
  void Next() {
    onRow_ = cursor_->next();
    if (onRow_) cursor_->takeRow(row_);
  }

  // The column of a field, found by name as a dataset finds it; once, not on every row.
  std::size_t Column(const char* name) const {
    for (std::size_t c = 0; c < fields_.size(); ++c)
      if (host::SameFieldName(fields_[c].name, name)) return c;
    throw host::HostError("Field '" + std::string(name) + "' not found");
  }
  const host::DbValue& operator[](std::size_t column) const { return row_[column]; }
  double Float(std::size_t column) const {
    return host::ValueAsFloat(row_[column], fields_[column].name);
  }
  int Integer(std::size_t column) const {
    return host::ValueAsInteger(row_[column], fields_[column].name);
  }
  // The text of a field of the current row; the empty text when there is none.
  std::string Text(const char* name) const {
    const std::size_t column = Column(name);
    return onRow_ ? host::ValueText(row_[column]) : std::string();
  }

 private:
  std::unique_ptr<host::Cursor> cursor_;
  const std::vector<host::FieldInfo>& fields_;
  std::vector<host::DbValue> row_;
  bool onRow_ = false;
};

// A code column: "-" stands for an empty code so that the columns stay countable.
constexpr std::string_view kNoCode = "-";

std::string_view Shown(std::string_view text, std::string_view empty) {
  return text.empty() ? empty : text;
}

std::string Code(const Rows& rows, const char* name) {
  return std::string(Shown(rows.Text(name), kNoCode));
}

// The cells of a line, which read the line's values as the dataset's fields would.
class LineCells {
 public:
  explicit LineCells(TableText& table) : table_(table) {}
  // The text of `value`, or `empty` when it has none.
  std::string_view Text(const host::DbValue& value, std::string_view empty) {
    return Shown(host::ValueTextView(value, scratch_), empty);
  }
  void Left(const host::DbValue& value, std::string_view empty, std::size_t width) {
    table_.Left(Text(value, empty), width);
  }
  void Code(const host::DbValue& value) {
    table_.Append("  ");
    table_.Append(Text(value, kNoCode));
  }

 private:
  TableText& table_;
  std::string scratch_;
};

// The number of a column as the printout writes it, written again only when it changes: most
// lines of a voucher share their rate, quantity and price. Numbers are ASCII, a column a
// character.
class NumberColumn {
 public:
  NumberColumn(int decimals, std::size_t width) : decimals_(decimals), width_(width) {}
  void Right(TableText& table, double value) {
    // Equal numbers print alike; so do 0 and -0, which both print without a sign.
    if (!text_ || !(value == value_)) {
      text_.emplace(value, decimals_);
      value_ = value;
    }
    const std::string_view text = text_->view();
    table.Fill(text.size(), width_);
    table.Append(text);
  }

 private:
  int decimals_;
  std::size_t width_;
  double value_ = 0;
  std::optional<FixedText> text_;
};

// An amount column, as NumberColumn: the text is made again only when the amount changes.
class AmountColumn {
 public:
  explicit AmountColumn(std::size_t width) : width_(width) {}
  void Right(TableText& table, host::Decimal value) {
    if (!text_ || value != value_) {
      text_ = ShownAmount(value);
      value_ = value;
    }
    table.Fill(text_->size(), width_);
    table.Append(*text_);
  }

 private:
  std::size_t width_;
  host::Decimal value_;
  std::optional<std::string> text_;
};

host::Decimal Money(const host::DbValue& value) { return ledger::MoneyValue(value).value_or(0); }

}  // namespace

void PrintVoucher(host::Gateway& gateway, const std::string& type, const std::string& number,
                  std::ostream& out) {
  {
    Rows header(gateway,
                "select NDA003,NDA007,NDA008,NDA009,NDA011 from KJSNDA"
                " where NDA001 = :NDA001 and NDA002 = :NDA002",
                {type, number});
    if (!header.OnRow()) throw host::HostError("Voucher " + type + "-" + number + " not found");
    const std::string typeName =
        Rows(gateway, "select NUA002 from KJSNUA where NUA001 = :NUA001", {type}).Text("NUA002");

    out << Say("凭证 ", "Voucher ") << type << "-" << number;
    if (!typeName.empty()) out << " " << typeName;
    out << "\n";
    out << Say("日期 ", "Date ") << header.Text("NDA003") << Say("  制单 ", "  Maker ")
        << header.Text("NDA009") << Say("  记账 ", "  Posted ") << Code(header, "NDA011") << "\n";
    out << Say("合计 借 ", "Total Dr ") << ShownAmount(Money(header[header.Column("NDA007")]))
        << Say("  贷 ", "  Cr ") << ShownAmount(Money(header[header.Column("NDA008")])) << "\n";
  }

  Rows lines(gateway,
             "select NDB003,NDB005,NDB006,NDB007,NDB008,NDB009,NDB010,NDB014,NDB015,"
             "NDB011,NDB012,NDB013,NDB016,NDB027,NDB004,NBA004"
             " from KJSNDB left join KJSNBA on NBA001 = NDB005"
             " where NDB001 = :NDB001 and NDB002 = :NDB002 order by NDB003",
             {type, number});
  // A voucher may have a thousand lines.
  TableText table(out);
  table.Left(Say("行", "Line"), 5);
  table.Left(Say("科目", "Account"), 12);
  table.Left(Say("方向", "Side"), 4);
  table.Left(Say("币种", "Curr"), 6);
  table.Right(Say("汇率", "Rate"), 10);
  table.Right(Say("外币金额", "Foreign"), 16);
  table.Right(Say("本币金额", "Local"), 16);
  table.Right(Say("数量", "Quantity"), 14);
  table.Right(Say("单价", "Price"), 14);
  table.Append(Say("  部门 客户 供应商 项目 职员 摘要 科目名称\n",
                   "  Dept Customer Supplier Project Employee Summary Name\n"));
  const std::string debit = Say("借", "Dr"), credit = Say("贷", "Cr");
  host::Decimal debits, credits;
  int count = 0;
  // Columns are found once; the loop reads them for each line.
  const std::size_t no = lines.Column("NDB003"), account = lines.Column("NDB005"),
                    dir = lines.Column("NDB006"), currency = lines.Column("NDB007"),
                    rate = lines.Column("NDB008"), foreign = lines.Column("NDB009"),
                    amount = lines.Column("NDB010"), quantity = lines.Column("NDB014"),
                    price = lines.Column("NDB015");
  std::size_t codes[7];
  const char* codeNames[] = {"NDB011", "NDB012", "NDB013", "NDB016", "NDB027", "NDB004", "NBA004"};
  for (std::size_t i = 0; i < std::size(codes); ++i) codes[i] = lines.Column(codeNames[i]);
  LineCells cells(table);
  NumberColumn rates(4, 10), quantities(4, 14), prices(4, 14);
  AmountColumn foreigns(16), locals(16);
  for (; lines.OnRow(); lines.Next(), ++count) {
    const int direction = lines.Integer(dir);
    const host::Decimal local = Money(lines[amount]);
    (direction == 1 ? debits : credits) += local;
    cells.Left(lines[no], kNoCode, 5);
    cells.Left(lines[account], kNoCode, 12);
    if (direction == 1 || direction == -1)
      table.Left(direction == 1 ? debit : credit, 4);
    else
      cells.Left(lines[dir], "", 4);
    cells.Left(lines[currency], kNoCode, 6);
    rates.Right(table, lines.Float(rate));
    foreigns.Right(table, Money(lines[foreign]));
    locals.Right(table, local);
    quantities.Right(table, lines.Float(quantity));
    prices.Right(table, lines.Float(price));
    for (const std::size_t code : codes) cells.Code(lines[code]);
    table.Append("\n");
  }
  table.Flush();
  out << Say("分录 ", "") << count << Say(" 行  借 ", count == 1 ? " line  Dr " : " lines  Dr ")
      << ShownAmount(debits) << Say("  贷 ", "  Cr ") << ShownAmount(credits) << "\n";

  // The time of confirmation is left out: it would make two printouts of one voucher differ.
  Rows confirmation(gateway,
                    "select CNF003,CNF004,CNF005,CNF006 from HOSTCONFIRM"
                    " where CNF001 = :CNF001 and CNF002 = :CNF002",
                    {type, number});
  if (!confirmation.OnRow()) {
    out << Say("确认 无", "Confirmed: no") << "\n";
  } else {
    out << Say("确认 日期 ", "Confirmed date ") << Code(confirmation, "CNF003")
        << Say("  用户 ", "  user ") << Code(confirmation, "CNF004") << Say("  模块 ", "  module ")
        << Code(confirmation, "CNF005") << Say("  说明 ", "  text ") << Code(confirmation, "CNF006")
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
