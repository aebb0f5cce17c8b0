/*
 * Works out a voucher type's next number from the ledger in two reads: one fetches the type's mode
 * and prefix, the other the highest number already under the stem built from them. The stem
 * travels as a LIKE pattern parameter, while table and column names are pasted into the statement
 * text after a check. Both reads find their result columns by name.
 */
#include "generation/VoucherNumbering.h"

#include <strings.h>

#include <cctype>

#include "data/Statements.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "host/ResultPacket.h"
#include "host/VoucherNumber.h"

namespace volda28 {

namespace {

// Table and column names enter the statement text, so they must be plain identifiers.
const std::string& PlainIdentifier(const std::string& name, const char* what) {
  // The empty name is ruled out before name[0] is read. NDA002 passes; 2NDA fails on its first
  // character and dbo.NDA on the dot.
  bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
  for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  if (!plain) throw host::HostError(std::string("Not a plain ") + what + " name: '" + name + "'");
  return name;
}

// The third entry can repeat the column unchecked, because the first has already thrown for a bad
// one.
std::string MaxNumberStatement(const std::string& table, const std::string& column) {
  // The format's three "%s" take the column, the table and the column again.
  const std::string names[] = {PlainIdentifier(column, "column"), PlainIdentifier(table, "table"),
                               column};
  const std::string format = data::kSelectMaxNumberFormat;
  std::string text;
  std::size_t next = 0, from = 0;
  for (std::size_t at = format.find("%s"); at != std::string::npos && next < 3;
       at = format.find("%s", from)) {
    // The search resumes in the format, behind the placeholder, so an inserted name is never
    // scanned itself.
    text += format.substr(from, at - from) + names[next++];
    from = at + 2;
  }
  return text + format.substr(from);
}

// Case is ignored and the first match wins. A missing column raises, so callers can index a row
// with the result directly.
std::size_t ColumnOf(const host::ResultData& result, const std::string& name) {
  for (std::size_t i = 0; i < result.fields.size(); ++i)
    if (strcasecmp(result.fields[i].name.c_str(), name.c_str()) == 0) return i;
  throw host::HostError("The result has no field " + name);
}

}  // namespace

Numbering ReadNumbering(host::TurDECoder& decoder, const std::string& type) {
  const host::ResultData result =
      host::DecodeResultPacket(decoder.GetSQLData({data::kSelectNumbering, {type}}, 0));
  Numbering numbering;
  // An unknown type leaves found false and the mode empty, which ParseNumberingMode refuses, so
  // test found before asking for a number.
  if (!result.rows.empty()) {
    numbering.found = true;
    numbering.mode = host::ValueText(result.rows.front()[ColumnOf(result, "NUA006")]);
    numbering.prefix = host::ValueText(result.rows.front()[ColumnOf(result, "NUA007")]);
  }
  return numbering;
}

SeriesNumber NextNumberInSeries(host::TurDECoder& decoder, const std::string& tableName,
                                const std::string& numberColumn, const std::string& mode,
                                const std::string& prefix, const std::string& voucherDate,
                                const std::string& voucherType) {
  const std::string date = voucherDate.empty() ? host::TodayText() : voucherDate;
  const std::string stem = host::VoucherNumberStem(host::ParseNumberingMode(mode), prefix, date);
  // The pattern comes first and the voucher type second; keep this order in step with the
  // statement format.
  const host::SqlStatement select(MaxNumberStatement(tableName, numberColumn),
                                  {host::StemLikePattern(stem), voucherType});
  const host::ResultData result = host::DecodeResultPacket(decoder.GetSQLData(select, 0));
  // Looked up before the rows are tested, since the data size is needed even when the series is
  // still empty.
  const std::size_t maxNo = ColumnOf(result, "MAXNO");
  // An empty text starts the series at 1: with stem 202405 and data size 12, eleven characters fit
  // and the number is 20240500001.
  const std::string highest =
      result.rows.empty() ? std::string() : host::ValueText(result.rows[0][maxNo]);
  const int dataSize = result.fields[maxNo].dataSize;
  return {stem, host::NextVoucherNumber(stem, highest, dataSize, numberColumn), dataSize};
}

std::string NextVoucherNumberOf(host::TurDECoder& decoder, const std::string& tableName,
                                const std::string& numberColumn, const std::string& mode,
                                const std::string& prefix, const std::string& voucherDate,
                                const std::string& voucherType) {
  return NextNumberInSeries(decoder, tableName, numberColumn, mode, prefix, voucherDate,
                            voucherType)
      .number;
}

}  // namespace volda28
