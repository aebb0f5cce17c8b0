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

// The balance query's fields, found by name once; each row then reads them directly.
class BalanceFields {
 public:
  explicit BalanceFields(const host::TDataSet& balances)
      : AMOUNTBB(balances.FieldByName("AMOUNTBB")),
        AMOUNTYB(balances.FieldByName("AMOUNTYB")),
        NUM(balances.FieldByName("NUM")),
        NFA001(balances.FieldByName("NFA001")),
        NFA004(balances.FieldByName("NFA004")),
        NFA005(balances.FieldByName("NFA005")),
        NFA006(balances.FieldByName("NFA006")),
        NFA007(balances.FieldByName("NFA007")),
        NFA008(balances.FieldByName("NFA008")),
        NFA009(balances.FieldByName("NFA009")),
        ANBA008(balances.FieldByName("ANBA008")),
        ANBA015(balances.FieldByName("ANBA015")),
        BNBA001(balances.FieldByName("BNBA001")),
        BNBA012(balances.FieldByName("BNBA012")),
        BNBA013(balances.FieldByName("BNBA013")),
        BNBA015(balances.FieldByName("BNBA015")),
        BNBA017(balances.FieldByName("BNBA017")),
        BNBA018(balances.FieldByName("BNBA018")),
        BNBA019(balances.FieldByName("BNBA019")),
        BNBA023(balances.FieldByName("BNBA023")) {}

  // The current row.
  BalanceRow Read() const {
    BalanceRow row;
    row.AMOUNTBB = AMOUNTBB.AsFloat();
    row.AMOUNTYB = AMOUNTYB.AsFloat();
    row.NUM = NUM.AsFloat();
    row.NFA001 = NFA001.AsString();
    row.NFA004 = NFA004.AsString();
    row.NFA005 = NFA005.AsString();
    row.NFA006 = NFA006.AsString();
    row.NFA007 = NFA007.AsString();
    row.NFA008 = NFA008.AsString();
    row.NFA009 = NFA009.AsString();
    row.ANBA008 = ANBA008.AsInteger();
    row.ANBA015 = ANBA015.AsString();
    row.BNBA001 = BNBA001.AsString();
    row.BNBA012 = BNBA012.AsString();
    row.BNBA013 = BNBA013.AsString();
    row.BNBA015 = BNBA015.AsString();
    row.BNBA017 = BNBA017.AsString();
    row.BNBA018 = BNBA018.AsString();
    row.BNBA019 = BNBA019.AsString();
    row.BNBA023 = BNBA023.AsString();
    return row;
  }

  const host::TField &AMOUNTBB, &AMOUNTYB, &NUM, &NFA001, &NFA004, &NFA005, &NFA006, &NFA007,
      &NFA008, &NFA009, &ANBA008, &ANBA015, &BNBA001, &BNBA012, &BNBA013, &BNBA015, &BNBA017,
      &BNBA018, &BNBA019, &BNBA023;
};

// Two working lines per balance row; returns the sum of their local amounts.
double WriteWorkLines(TfrmVOLda28& form, host::TDataSet& balances, const std::string& type,
                      const std::string& number) {
  const LineOptions options = ReadLineOptions(form);
  int lineNumber = 1;
  double total = 0;
  const BalanceFields fields(balances);
  for (balances.First(); !balances.Eof(); balances.Next()) {
    const BalanceRow row = fields.Read();
    // Against the normal balance direction, anything but 1 or -1 would give lines without a
    // direction or with multiplied amounts.
    if (!options.reverseBySign && row.ANBA008 != 1 && row.ANBA008 != -1)
      throw host::HostError("Account " + row.NFA001 +
                            " has no normal balance direction to carry its balance against: "
                            "NBA008 is '" +
                            fields.ANBA008.AsString() + "', not 1 or -1; no voucher was made");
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
  if (lines->IsEmpty()) return;
  // Found by name once; each line then reads them directly.
  const host::TDataSet& l = *lines;
  const host::TField &account = l.FieldByName("NDB005"), &direction = l.FieldByName("NDB006"),
                     &currency = l.FieldByName("NDB007"), &rate = l.FieldByName("NDB008"),
                     &foreign = l.FieldByName("YB"), &local = l.FieldByName("BB"),
                     &department = l.FieldByName("NDB011"), &customer = l.FieldByName("NDB012"),
                     &supplier = l.FieldByName("NDB013"), &quantity = l.FieldByName("NDB014"),
                     &price = l.FieldByName("NDB015"), &project = l.FieldByName("NDB016"),
                     &employee = l.FieldByName("NDB027");
  int lineNumber = 1;
  for (lines->First(); !lines->Eof(); lines->Next(), ++lineNumber) {
    const host::ParamRow row = {type,
                                number,
                                LineNumberText(lineNumber),
                                std::string(data::kSummary),
                                account.AsString(),
                                direction.AsInteger(),
                                currency.AsString(),
                                rate.AsFloat(),
                                foreign.AsFloat(),
                                local.AsFloat(),
                                department.AsString(),
                                customer.AsString(),
                                supplier.AsString(),
                                quantity.AsFloat(),
                                price.AsFloat(),
                                project.AsString(),
                                std::string(),
                                std::string(),
                                std::string("F"),
                                std::string("R"),
                                std::string(),
                                std::string(),
                                employee.AsString()};
    form.DECoder().ExecuteSQL(data::kInsertVoucherLine, &row);
  }
}

}  // namespace

BalanceRow ReadBalanceRow(const host::TDataSet& balances) { return BalanceFields(balances).Read(); }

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
