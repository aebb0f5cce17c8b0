// The next voucher number of a voucher type: the highest number under the stem, read through
// the form's query method, plus one.
#include <cctype>
#include <memory>

#include "data/Statements.h"
#include "generation/VoucherNumber.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "plugin/FrmVOLda28.h"

namespace volda28 {

namespace {

// Table and column names enter the statement text, so they must be plain identifiers.
const std::string& PlainIdentifier(const std::string& name, const char* what) {
  bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
  for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  if (!plain) throw host::HostError(std::string("Not a plain ") + what + " name: '" + name + "'");
  return name;
}

std::string MaxNumberStatement(const std::string& table, const std::string& column) {
  // The format's three "%s" take the column, the table and the column again.
  const std::string names[] = {PlainIdentifier(column, "column"), PlainIdentifier(table, "table"),
                               column};
  const std::string format = data::kSelectMaxNumberFormat;
  std::string text;
  std::size_t next = 0, from = 0;
  for (std::size_t at = format.find("%s"); at != std::string::npos && next < 3;
       at = format.find("%s", from)) {
    text += format.substr(from, at - from) + names[next++];
    from = at + 2;
  }
  return text + format.substr(from);
}

}  // namespace

std::string TfrmVOLda28::GetNewVoucherNo(const std::string& tableName,
                                         const std::string& numberColumn,
                                         const std::string& numberingMode,
                                         const std::string& prefix, const std::string& voucherDate,
                                         const std::string& voucherType) {
  const std::string date = voucherDate.empty() ? host::TodayText() : voucherDate;
  const std::string stem = VoucherNumberStem(ParseNumberingMode(numberingMode), prefix, date);

  const host::SqlStatement select(MaxNumberStatement(tableName, numberColumn),
                                  {StemLikePattern(stem), voucherType});
  std::string highest;
  int dataSize = 0;
  {
    const std::unique_ptr<host::TurADODataSet> result(OpenSQLData(select, 0));
    result->First();
    const host::TField& maxNo = result->FieldByName("MAXNO");
    if (!result->IsEmpty()) highest = maxNo.AsString();
    dataSize = maxNo.DataSize();
  }
  return NextVoucherNumber(stem, highest, dataSize, numberColumn);
}

}  // namespace volda28
