#include "generation/Posting.h"

#include <memory>

#include "data/Names.h"
#include "data/Statements.h"
#include "generation/LineRules.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "plugin/FrmVOLda28.h"

namespace volda28 {

namespace {

// Another workstation may take the number between its allocation and the header insert.
constexpr int kHeaderRetries = 5;

std::string Text(const host::TDataSet& row, const char* field) {
  return row.FieldByName(field).AsString();
}

host::ParamRow HeaderRow(const std::string& type, const std::string& number,
                         const std::string& date, const std::string& userId) {
  return {type, number, date, 0,  "",  "", 0,  0,   userId, "",
          "F",  "",     "F",  "", "R", "", "", "F", "F",    "2"};
}

// Allocates the voucher number and inserts the header with zero totals; a number taken by
// another workstation meanwhile is allocated again.
std::string InsertHeader(TfrmVOLda28& form, const std::string& type, const std::string& date) {
  std::string mode, prefix;
  {
    const std::unique_ptr<host::TurADODataSet> numbering(
        form.OpenSQLData({data::kSelectNumbering, {type}}, 0));
    if (!numbering->IsEmpty()) {
      numbering->First();
      mode = Text(*numbering, "NUA006");
      prefix = Text(*numbering, "NUA007");
    }
  }
  for (int retry = 0;; ++retry) {
    const std::string number = form.GetNewVoucherNo(data::kVoucherHeaders, data::kVoucherNoColumn,
                                                    mode, prefix, date, type);
    const host::ParamRow header =
        HeaderRow(type, number, date, form.DECoder().GetInfo(data::kNodeUser, data::kUserId));
    try {
      form.DECoder().ExecuteSQL(data::kInsertHeader, &header);
      return number;
    } catch (const host::DuplicateKeyError&) {
      if (retry == kHeaderRetries) throw;
    }
  }
}

LineOptions ReadLineOptions(TfrmVOLda28& form) {
  host::TurDECoder& decoder = form.DECoder();
  LineOptions options;
  options.reverseBySign = form.chkType->Checked();
  options.localCurrency = decoder.GetInfo(data::kNodeLedger, data::kLocalCurrency);
  options.priceDecimals =
      host::ParseIntOr(decoder.GetInfo(data::kNodeLedger, data::kPriceDecimals), 0);
  options.rateDecimals =
      host::ParseIntOr(decoder.GetInfo(data::kNodeLedger, data::kRateDecimals), 0);
  return options;
}

// Two working lines per balance row; returns the sum of their local amounts.
double WriteWorkLines(TfrmVOLda28& form, host::TDataSet& balances, const std::string& type,
                      const std::string& number) {
  const LineOptions options = ReadLineOptions(form);
  int lineNumber = 1;
  double total = 0;
  for (balances.First(); !balances.Eof(); balances.Next()) {
    const BalanceRow row = ReadBalanceRow(balances);
    // Against the normal balance direction, anything but 1 or -1 would give lines without a
    // direction or with multiplied amounts.
    if (!options.reverseBySign && row.ANBA008 != 1 && row.ANBA008 != -1)
      throw host::HostError("Account " + row.NFA001 +
                            " has no normal balance direction to carry its balance against: "
                            "NBA008 is '" +
                            balances.FieldByName("ANBA008").AsString() +
                            "', not 1 or -1; no voucher was made");
    const WorkLine profitAndLoss = BuildProfitAndLossLine(row, options, lineNumber, type, number);
    const host::ParamRow first = ToParamRow(profitAndLoss);
    form.DECoder().ExecuteSQL(data::kInsertWorkLine, &first);
    const host::ParamRow second = ToParamRow(BuildCounterLine(profitAndLoss, row, options));
    form.DECoder().ExecuteSQL(data::kInsertWorkLine, &second);
    total += profitAndLoss.NDB010;
    lineNumber += 2;
  }
  // A sum of cent amounts, without the binary noise of adding doubles.
  return host::FourOutFiveIn(total, 2);
}

// The voucher's working lines read back grouped, numbered again from 001, debit lines first.
void WriteVoucherLines(TfrmVOLda28& form, const std::string& type, const std::string& number) {
  host::TurADOQueryView* lines = form.DECoder().DoMyQuery({data::kSelectWorkLines, {type, number}});
  int lineNumber = 1;
  for (lines->First(); !lines->Eof(); lines->Next(), ++lineNumber) {
    const host::TDataSet& l = *lines;
    const host::ParamRow row = {type,
                                number,
                                LineNumberText(lineNumber),
                                std::string(data::kSummary),
                                Text(l, "NDB005"),
                                l.FieldByName("NDB006").AsInteger(),
                                Text(l, "NDB007"),
                                l.FieldByName("NDB008").AsFloat(),
                                l.FieldByName("YB").AsFloat(),
                                l.FieldByName("BB").AsFloat(),
                                Text(l, "NDB011"),
                                Text(l, "NDB012"),
                                Text(l, "NDB013"),
                                l.FieldByName("NDB014").AsFloat(),
                                l.FieldByName("NDB015").AsFloat(),
                                Text(l, "NDB016"),
                                std::string(),
                                std::string(),
                                std::string("F"),
                                std::string("R"),
                                std::string(),
                                std::string(),
                                Text(l, "NDB027")};
    form.DECoder().ExecuteSQL(data::kInsertVoucherLine, &row);
  }
}

}  // namespace

BalanceRow ReadBalanceRow(const host::TDataSet& balances) {
  BalanceRow row;
  row.AMOUNTBB = balances.FieldByName("AMOUNTBB").AsFloat();
  row.AMOUNTYB = balances.FieldByName("AMOUNTYB").AsFloat();
  row.NUM = balances.FieldByName("NUM").AsFloat();
  row.NFA001 = Text(balances, "NFA001");
  row.NFA004 = Text(balances, "NFA004");
  row.NFA005 = Text(balances, "NFA005");
  row.NFA006 = Text(balances, "NFA006");
  row.NFA007 = Text(balances, "NFA007");
  row.NFA008 = Text(balances, "NFA008");
  row.NFA009 = Text(balances, "NFA009");
  row.ANBA008 = balances.FieldByName("ANBA008").AsInteger();
  row.ANBA015 = Text(balances, "ANBA015");
  row.BNBA001 = Text(balances, "BNBA001");
  row.BNBA012 = Text(balances, "BNBA012");
  row.BNBA013 = Text(balances, "BNBA013");
  row.BNBA015 = Text(balances, "BNBA015");
  row.BNBA017 = Text(balances, "BNBA017");
  row.BNBA018 = Text(balances, "BNBA018");
  row.BNBA019 = Text(balances, "BNBA019");
  row.BNBA023 = Text(balances, "BNBA023");
  return row;
}

PostedVoucher PostVoucher(TfrmVOLda28& form, host::TDataSet& balances) {
  PostedVoucher voucher;
  voucher.type = form.cboVoucherType->GetValue();
  voucher.date = form.edDate->Text();
  voucher.number = InsertHeader(form, voucher.type, voucher.date);
  voucher.total = WriteWorkLines(form, balances, voucher.type, voucher.number);
  WriteVoucherLines(form, voucher.type, voucher.number);
  const host::ParamRow totals = {voucher.total, voucher.total, std::string("R"), voucher.type,
                                 voucher.number};
  form.DECoder().ExecuteSQL(data::kUpdateTotals, &totals);
  return voucher;
}

}  // namespace volda28
