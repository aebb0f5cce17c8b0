/*
 * Gathers one voucher from the ledger into a plain value that can be shown or printed without
 * further queries. The header is read first, because an unknown voucher stops the read there with
 * an exception; then come the lines in line order, and last the confirmation. The three queries
 * bind the same type and number, and a small wrapper loads each result and hands out its fields as
 * texts.
 */
#include "runtime/VoucherDocument.h"

#include <algorithm>

#include "data/Names.h"
#include "host/DataSet.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "ledger/HeaderColumns.h"
#include "ledger/Parameters.h"

namespace runtime {

namespace {

// The rows of a query, read through the host's datasets so that values read as in a form.
struct Rows {
  Rows(host::Gateway& gateway, const std::string& select, const host::ParamRow& params) {
    // The wrapper starts on the first row, so a one-row result can be read at once and a loop can
    // begin without a step of its own.
    data.LoadFromCursor(*gateway.query(select, params));
    data.First();
  }
  std::string Text(const char* name) const { return data.FieldByName(name).AsString(); }
  // A number column: NULL reads as 0.
  std::string Decimal(const char* name) const {
    // Whatever reads as an empty text becomes "0", a blank value as well as NULL.
    const std::string text = Text(name);
    return text.empty() ? "0" : text;
  }
  host::TDataSet data;
};

// The auxiliary columns of a line with the names the account list uses for them.
constexpr struct {
  // Looked up by name in the result, so it must also stand in the select of the lines.
  const char* column;
  const char* item;
} kAuxiliaryColumns[] = {
    {"NDB011", "部门"}, {"NDB012", "客户"}, {"NDB013", "供应商"},
    {"NDB027", "员工"}, {"NDB016", "项目"},
};

}  // namespace

VoucherDocument ReadVoucher(host::Gateway& gateway, const std::string& type,
                            const std::string& number) {
  // Who posted it is the host's column, which a ledger made by another tool may lack.
  const bool posterKnown = ledger::HasHeaderColumns(gateway, {"NDA901"});
  // The left join keeps a voucher whose type has no row in KJSNUA. The alias gives the result a
  // column NDA901 in both forms of the query, so the later lookup by name works either way.
  Rows header(gateway,
              std::string("select NDA003,NDA004,NDA007,NDA008,NDA009,NDA011,") +
                  (posterKnown ? "NDA901" : "'' as NDA901") +
                  ",NUA002,NUA006,NUA007 from KJSNDA"
                  " left join KJSNUA on NUA001 = NDA001"
                  " where NDA001 = :NDA001 and NDA002 = :NDA002",
              {type, number});
  if (header.data.IsEmpty()) throw host::HostError("Voucher " + type + "-" + number + " not found");
  VoucherDocument voucher;
  voucher.company =
      ledger::ReadParameter(gateway, data::kNodeLedger, data::kCompanyName).value_or("");
  voucher.localCurrency =
      ledger::ReadParameter(gateway, data::kNodeLedger, data::kLocalCurrency).value_or("");
  voucher.type = type;
  voucher.number = number;
  voucher.typeName = header.Text("NUA002");
  voucher.numberingMode = header.Text("NUA006");
  voucher.numberPrefix = header.Text("NUA007");
  voucher.date = header.Text("NDA003");
  // A negative count is taken as 0, which the layout shows as a space to fill in.
  voucher.attachments = std::max(0, header.data.FieldByName("NDA004").AsInteger());
  voucher.maker = header.Text("NDA009");
  voucher.posted = host::IsFlagSet(header.Text("NDA011"));
  // An unposted voucher gets no poster even if the column holds a name, so its 记账 place stays free
  // to sign.
  if (voucher.posted) voucher.poster = header.Text("NDA901");
  voucher.debitTotal = header.Decimal("NDA007");
  voucher.creditTotal = header.Decimal("NDA008");

  Rows lines(gateway,
             "select NDB003,NDB004,NDB005,NBA004,NDB006,NDB007,NDB008,NDB009,NDB010,NDB011,"
             "NDB012,NDB013,NDB027,NDB016,NDB014,NDB015"
             " from KJSNDB left join KJSNBA on NBA001 = NDB005"
             " where NDB001 = :NDB001 and NDB002 = :NDB002 order by NDB003",
             {type, number});
  for (; !lines.data.Eof(); lines.data.Next()) {
    VoucherLine line;
    line.lineNo = lines.Text("NDB003");
    line.summary = lines.Text("NDB004");
    line.account = lines.Text("NDB005");
    line.accountName = lines.Text("NBA004");
    for (const auto& column : kAuxiliaryColumns) {
      const std::string code = lines.Text(column.column);
      // A line with only the customer C01 yields the single item 客户 C01.
      if (!code.empty()) line.auxiliary.push_back({column.item, code});
    }
    // The layout takes a value below 0 as credit and anything else as debit.
    line.direction = lines.data.FieldByName("NDB006").AsInteger();
    line.currency = lines.Text("NDB007");
    line.rate = lines.Decimal("NDB008");
    line.foreignAmount = lines.Decimal("NDB009");
    line.amount = lines.Decimal("NDB010");
    line.quantity = lines.Decimal("NDB014");
    line.price = lines.Decimal("NDB015");
    voucher.lines.push_back(std::move(line));
  }

  Rows confirmation(
      gateway, "select CNF003,CNF004 from HOSTCONFIRM where CNF001 = :CNF001 and CNF002 = :CNF002",
      {type, number});
  // The row itself is the mark of confirmation; its columns only add the date and the name.
  if (!confirmation.data.IsEmpty()) {
    voucher.confirmed = true;
    voucher.confirmedDate = confirmation.Text("CNF003");
    voucher.confirmedBy = confirmation.Text("CNF004");
  }
  return voucher;
}

}  // namespace runtime
