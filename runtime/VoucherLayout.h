#pragma once
// What the voucher window and the printed voucher show, laid out once for both, as a 记账凭证
// that an accountant files: the title block (company, voucher type, date, number as it is read,
// documents attached), the columns of the lines with their cell texts, the totals row, and the
// signature row. Amounts are formatted from the ledger's decimal texts.
#include <Qt>
#include <string>
#include <vector>

#include "host/Decimal.h"
#include "host/Export.h"
#include "runtime/VoucherDocument.h"

namespace runtime {

struct VoucherColumn {
  std::string title;
  Qt::Alignment alignment;
  int relativeWidth;  // share of the page's width, in characters
};

// Column indexes of the columns that every voucher has.
enum VoucherColumnIndex {
  kColumnSummary,
  kColumnAccount,
  kColumnAccountName,
  kColumnAuxiliary,
  kColumnCurrency,
  kColumnRate,
  kColumnForeignAmount,
  kColumnDebit,
  kColumnCredit,
  kColumnQuantity,  // these two only when a line has a quantity
  kColumnPrice,
};

// One place of the signature row: its caption and the name that the ledger knows for it, empty
// where a person signs by hand.
struct VoucherSignature {
  std::string caption;  // "制单"
  std::string name;     // "admin"
};

// The local amounts of a row, which the pages carry from one to the next.
struct VoucherRowAmounts {
  host::Decimal debit;
  host::Decimal credit;
};

struct VoucherLayout {
  std::string company;  // "单位：演示有限公司"; "单位：" alone when the ledger has no name
  std::string title;        // the voucher type's name, "记账凭证"
  std::string date;         // "日期：2004年12月31日"
  std::string number;       // "凭证号：记字第 3 号"
  std::string reference;    // "01-20041200000003", the voucher's key in the ledger
  std::string attachments;  // "附单据 2 张"; a space to fill in when the ledger has no count
  std::vector<VoucherSignature> signatures;  // 会计主管, 记账, 审核, 出纳, 制单
  std::string state;  // "已记账", "未记账": the window says it, the paper has 记账 to sign
  std::string confirmation;  // "确认：admin 2004年12月31日", "确认：未确认"
  std::vector<VoucherColumn> columns;
  std::vector<std::vector<std::string>> rows;  // one per line, one text per column
  std::vector<VoucherRowAmounts> amounts;      // one per line
  std::string totalsCaption;                   // "合计　人民币（大写）：伍佰……"
  std::string debitTotal;                      // "5,372,898.66"
  std::string creditTotal;
};

VOLHOST_API VoucherLayout LayOutVoucher(const VoucherDocument& voucher);

// "20041231" -> "2004年12月31日"; any other text stays as it is.
VOLHOST_API std::string ChineseDate(const std::string& date);

// The voucher's number as an accountant reads it: the first character of the type's name with
// 字 and the running number after the type's stem, "记字第 3 号"; "第 3 号" for a type without a
// name; the number as stored when it has no running number after the stem (typed by hand).
VOLHOST_API std::string NumberAsRead(const VoucherDocument& voucher);

// "制单：admin", "审核：".
VOLHOST_API std::string SignatureText(const VoucherSignature& signature);

// The captions of the rows that carry the totals from one page to the next.
inline constexpr const char* kCarriedForward = "过次页";
inline constexpr const char* kBroughtForward = "承前页";

}  // namespace runtime
