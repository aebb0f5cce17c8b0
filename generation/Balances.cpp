/*
 * Builds the grouped balance query and turns its result into BalanceRow values. A BalanceReader
 * binds to the fields of one data set, and each Read then copies whatever row that data set stands
 * on. The reader holds references only, so the data set must outlive it.
 */
#include "generation/Balances.h"

#include <string>
#include <variant>

#include "data/Names.h"
#include "data/Statements.h"
#include "host/Helpers.h"

namespace volda28 {

host::SqlStatement BalanceQuery(const PeriodRange& range) {
  // GenStartEndSQL adds its period condition at the end of the text, so the grouping and the
  // HAVING part can only follow it.
  return host::GenStartEndSQL(data::kSelectBalances, data::kPeriodKeyExpression, range.first,
                              range.last) +
         data::kGroupBalances + data::kHavingBalances;
}

host::Decimal DecimalOf(const host::TField& field) {
  const host::DbValue& value = field.Value();
  // An empty text counts as 0 and never reaches Parse.
  if (const auto* text = std::get_if<std::string>(&value))
    return text->empty() ? host::Decimal() : host::Decimal::Parse(*text);
  // Going through text keeps all digits of a 64-bit number; a double would round beyond 2^53.
  if (const auto* whole = std::get_if<std::int64_t>(&value))
    return host::Decimal::Parse(std::to_string(*whole));
  if (const auto* real = std::get_if<double>(&value)) return host::Decimal::FromDouble(*real);
  return host::Decimal();
}

void ReadText(const host::TField& field, std::string& text) {
  // Assigning in place reuses the string's buffer; other kinds of value are first turned into a
  // new string.
  if (const auto* held = std::get_if<std::string>(&field.Value()))
    text.assign(*held);
  else
    text = field.AsString();
}

BalanceReader::BalanceReader(const host::TDataSet& balances)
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

// Every member of BalanceRow is overwritten, so a reused row carries nothing over from the one
// before. A member added there needs its line here too.
void BalanceReader::Read(BalanceRow& row) const {
  row.AMOUNTBB = DecimalOf(AMOUNTBB);
  row.AMOUNTYB = DecimalOf(AMOUNTYB);
  row.NUM = NUM.AsFloat();
  ReadText(NFA001, row.NFA001);
  ReadText(NFA004, row.NFA004);
  ReadText(NFA005, row.NFA005);
  ReadText(NFA006, row.NFA006);
  ReadText(NFA007, row.NFA007);
  ReadText(NFA008, row.NFA008);
  ReadText(NFA009, row.NFA009);
  // Read twice on purpose: as a number to work with and as text to quote.
  row.ANBA008 = ANBA008.AsInteger();
  ReadText(ANBA008, row.ANBA008Text);
  ReadText(ANBA015, row.ANBA015);
  ReadText(BNBA001, row.BNBA001);
  ReadText(BNBA012, row.BNBA012);
  ReadText(BNBA013, row.BNBA013);
  ReadText(BNBA015, row.BNBA015);
  ReadText(BNBA017, row.BNBA017);
  ReadText(BNBA018, row.BNBA018);
  ReadText(BNBA019, row.BNBA019);
  ReadText(BNBA023, row.BNBA023);
}

}  // namespace volda28
