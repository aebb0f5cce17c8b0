#include "generation/Posting.h"

#include "data/Names.h"
#include "data/Statements.h"
#include "generation/Balances.h"
#include "generation/LineRules.h"
#include "generation/VoucherNumbering.h"
#include "generation/VoucherRows.h"
#include "host/Connection.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "host/Transaction.h"
#include "host/VoucherNumber.h"

namespace volda28 {

namespace {

// Numbers tried before the series counts as full: another workstation may take the number
// between its allocation and the header insert, and numbers that other tools wrote may lie
// after the highest one that reads as a number.
constexpr int kNumberAttempts = 100;

// Allocates the voucher number and inserts the header with zero totals. A number that is
// taken already is allocated again; when the allocation gives no later number (the highest
// number of the series has a tail that is no number, so the rule starts again at 1), the next
// number of the series after the one tried is taken instead.
std::string InsertHeader(host::TurDECoder& decoder, const CarryForwardRequest& request) {
  const Numbering numbering = ReadNumbering(decoder, request.voucherType);
  const auto allocate = [&] {
    return NextNumberInSeries(decoder, data::kVoucherHeaders, data::kVoucherNoColumn,
                              numbering.mode, numbering.prefix, request.voucherDate,
                              request.voucherType);
  };
  HeaderRow header;
  header.NDA001 = request.voucherType;
  header.NDA003 = request.voucherDate;
  SeriesNumber candidate = allocate();
  const std::string firstTried = candidate.number;
  for (int attempt = 1;; ++attempt) {
    header.NDA002 = candidate.number;
    header.NDA009 = decoder.GetInfo(data::kNodeUser, data::kUserId);
    try {
      const auto row = Named(header);
      // A taken number is answered below, in the same transaction.
      host::Attempt(decoder.Connection().gateway(),
                    [&] { decoder.ExecuteSQL(data::kInsertHeader, &row); });
      return header.NDA002;
    } catch (const host::DuplicateKeyError&) {
      if (attempt == kNumberAttempts)
        throw host::HostError("No free voucher number in the series " + candidate.stem +
                              " of voucher type " + request.voucherType + ": " + firstTried +
                              " to " + candidate.number + " are taken; no voucher was made");
    }
    // Numbers of a series are of one width, so the later one is the greater text.
    SeriesNumber again = allocate();
    if (again.number <= candidate.number)
      again.number = host::NextVoucherNumber(candidate.stem, candidate.number, candidate.dataSize,
                                             data::kVoucherNoColumn);
    candidate = again;
  }
}

LineOptions ReadLineOptions(host::TurDECoder& decoder, bool reverseBySign) {
  LineOptions options;
  options.reverseBySign = reverseBySign;
  options.localCurrency = decoder.GetInfo(data::kNodeLedger, data::kLocalCurrency);
  options.priceDecimals =
      host::ParseIntOr(decoder.GetInfo(data::kNodeLedger, data::kPriceDecimals), 0);
  options.rateDecimals =
      host::ParseIntOr(decoder.GetInfo(data::kNodeLedger, data::kRateDecimals), 0);
  return options;
}

// Writes one working line with `insert` (kInsertWorkLine); the first insert names why the
// working table may be missing.
void InsertWorkLine(host::TurDECoder& decoder, const std::string& insert, const WorkLine& line,
                    const std::string& workTableError, bool first) {
  const auto row = Named(line);
  if (!first || workTableError.empty()) return decoder.ExecuteSQL(insert, &row);
  try {
    decoder.ExecuteSQL(insert, &row);
    // Sent at once, so that a missing table is told here.
    decoder.Connection().gateway().sendPending();
  } catch (const host::DbError& error) {
    throw host::DbError(std::string(error.what()) +
                            "; the working table #TMPNDB could not be made: " + workTableError,
                        error.state());
  }
}

// Against the normal balance direction, anything but 1 or -1 would give lines without a
// direction or with multiplied amounts.
void RefuseWithoutNormalDirection(const BalanceRow& row, const LineOptions& options) {
  if (!options.reverseBySign && row.ANBA008 != 1 && row.ANBA008 != -1)
    throw host::HostError("Account " + row.NFA001 +
                          " has no normal balance direction to carry its balance against: "
                          "NBA008 is '" +
                          row.ANBA008Text + "', not 1 or -1; no voucher was made");
}

// Whether any balance row from `first` up to `end` gives a line that carries something; a
// voucher of nothing but zero lines would post nothing, month after month. Usually the first
// row answers.
bool AnyLineCarries(BalanceFeed& balances, int first, int end, const LineOptions& options) {
  const BalanceReader reader(balances.Rows());
  BalanceRow row;
  for (int at = first; at < end && balances.Has(at, end); ++at) {
    balances.Rows().MoveTo(at);
    reader.Read(row);
    RefuseWithoutNormalDirection(row, options);
    const WorkLine profitAndLoss = BuildProfitAndLossLine(row, options, 1, {}, {});
    if (!CarriesNothing(profitAndLoss) ||
        !CarriesNothing(BuildCounterLine(profitAndLoss, row, options)))
      return true;
  }
  return false;
}

// Two working lines per balance row; returns the sum of the P&L lines' local amounts.
host::Decimal WriteWorkLines(host::TurDECoder& decoder, const CarryForwardRequest& request,
                             const LineOptions& options, BalanceFeed& balances, int first, int end,
                             const std::string& number, const std::string& workTableError,
                             CarryForwardProgress* progress) {
  // The text once for all the lines.
  const std::string insert = data::kInsertWorkLine;
  int lineNumber = 1;
  host::Decimal total;
  const BalanceReader reader(balances.Rows());
  BalanceRow row;  // read into again for every balance row
  for (int at = first; at < end && balances.Has(at, end); ++at) {
    balances.Rows().MoveTo(at);
    reader.Read(row);
    RefuseWithoutNormalDirection(row, options);
    const WorkLine profitAndLoss =
        BuildProfitAndLossLine(row, options, lineNumber, request.voucherType, number);
    InsertWorkLine(decoder, insert, profitAndLoss, workTableError, lineNumber == 1);
    InsertWorkLine(decoder, insert, BuildCounterLine(profitAndLoss, row, options), workTableError,
                   false);
    total += profitAndLoss.NDB010;
    lineNumber += 2;
    if (progress) progress->RowsWritten(at + 1, balances.Rows().RecordCount());
  }
  return total;
}

struct LineTotals {
  host::Decimal debit, credit;
  int count = 0;
};

// The voucher's working lines read back grouped, numbered again from 001, debit lines first.
LineTotals WriteVoucherLines(host::TurDECoder& decoder, const std::string& type,
                             const std::string& number) {
  LineTotals totals;
  host::TurADOQueryView* lines = decoder.DoMyQuery({data::kSelectWorkLines, {type, number}});
  if (lines->IsEmpty()) return totals;
  // Found by name once; each line then reads them directly.
  const host::TDataSet& l = *lines;
  const host::TField &account = l.FieldByName("NDB005"), &direction = l.FieldByName("NDB006"),
                     &currency = l.FieldByName("NDB007"), &rate = l.FieldByName("NDB008"),
                     &foreign = l.FieldByName("YB"), &local = l.FieldByName("BB"),
                     &department = l.FieldByName("NDB011"), &customer = l.FieldByName("NDB012"),
                     &supplier = l.FieldByName("NDB013"), &quantity = l.FieldByName("NDB014"),
                     &price = l.FieldByName("NDB015"), &project = l.FieldByName("NDB016"),
                     &employee = l.FieldByName("NDB027");
  const std::string insert = data::kInsertVoucherLine;
  VoucherLineRow row;
  row.NDB001 = type;
  row.NDB002 = number;
  row.NDB004 = data::kSummary;
  for (lines->First(); !lines->Eof(); lines->Next()) {
    row.NDB003 = LineNumberText(++totals.count);
    ReadText(account, row.NDB005);
    row.NDB006 = direction.AsInteger();
    ReadText(currency, row.NDB007);
    row.NDB008 = DecimalOf(rate);
    row.NDB009 = DecimalOf(foreign);
    row.NDB010 = DecimalOf(local);
    ReadText(department, row.NDB011);
    ReadText(customer, row.NDB012);
    ReadText(supplier, row.NDB013);
    row.NDB014 = quantity.AsFloat();
    row.NDB015 = price.AsFloat();
    ReadText(project, row.NDB016);
    ReadText(employee, row.NDB027);
    const auto named = Named(row);
    decoder.ExecuteSQL(insert, &named);
    (row.NDB006 > 0 ? totals.debit : totals.credit) += row.NDB010;
  }
  // The dataset stays the host's, but its rows are done with: closed, they do not pile up
  // over the vouchers of a generation until the form closes.
  lines->Close();
  return totals;
}

}  // namespace

std::optional<PostedVoucher> PostVoucher(host::TurDECoder& decoder,
                                         const CarryForwardRequest& request, BalanceFeed& balances,
                                         int first, const std::string& workTableError,
                                         std::vector<BalanceRow>& leftBelowACent,
                                         CarryForwardProgress* progress) {
  const int end = first + data::kMaxBalanceRows;
  const LineOptions options = ReadLineOptions(decoder, request.reverseBySign);
  if (!AnyLineCarries(balances, first, end, options)) {
    const BalanceReader reader(balances.Rows());
    int at = first;
    for (; at < end && balances.Has(at, end); ++at) {
      balances.Rows().MoveTo(at);
      reader.Read(leftBelowACent.emplace_back());
    }
    if (progress) progress->RowsWritten(at, balances.Rows().RecordCount());
    return std::nullopt;
  }
  PostedVoucher voucher;
  voucher.type = request.voucherType;
  voucher.typeName = request.voucherTypeName;
  voucher.date = request.voucherDate;
  voucher.number = InsertHeader(decoder, request);
  const host::Decimal total = WriteWorkLines(decoder, request, options, balances, first, end,
                                             voucher.number, workTableError, progress);
  const LineTotals lines = WriteVoucherLines(decoder, voucher.type, voucher.number);
  TotalsRow totals;
  totals.NDA007 = total;
  totals.NDA008 = total;
  totals.NDA001 = voucher.type;
  totals.NDA002 = voucher.number;
  const auto row = Named(totals);
  decoder.ExecuteSQL(data::kUpdateTotals, &row);
  voucher.debitTotal = lines.debit;
  voucher.creditTotal = lines.credit;
  voucher.lineCount = lines.count;
  return voucher;
}

}  // namespace volda28
