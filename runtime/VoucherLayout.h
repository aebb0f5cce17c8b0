#pragma once
// What the voucher window and the printed voucher show, laid out once for both: the title,
// the header line, the columns of the lines with their cell texts, the totals row and the
// footer. Amounts are formatted from the ledger's decimal texts.
#include <Qt>
#include <string>
#include <vector>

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

struct VoucherLayout {
  std::string title;         // the voucher type's name, "记账凭证"
  std::string number;        // "凭证号：01-20041200000003"
  std::string date;          // "日期：2004年12月31日"
  std::string maker;         // "制单：admin"
  std::string posted;        // "记账：未记账"
  std::string confirmation;  // "确认：admin 2004年12月31日", "确认：未确认"
  std::vector<VoucherColumn> columns;
  std::vector<std::vector<std::string>> rows;  // one per line, one text per column
  std::string totalsCaption;                   // "合计：人民币（大写）伍佰……"
  std::string debitTotal;                      // "5,372,898.66"
  std::string creditTotal;
};

VOLHOST_API VoucherLayout LayOutVoucher(const VoucherDocument& voucher);

// "20041231" -> "2004年12月31日"; any other text stays as it is.
VOLHOST_API std::string ChineseDate(const std::string& date);

}  // namespace runtime
