#include "generation/Balances.h"

#include "data/Names.h"
#include "data/Statements.h"
#include "host/Helpers.h"

namespace volda28 {

host::SqlStatement BalanceQuery(const PeriodRange& range) {
  return host::GenStartEndSQL(data::kSelectBalances, data::kPeriodKeyExpression, range.first,
                              range.last) +
         data::kGroupBalances + data::kHavingBalances;
}

host::Decimal DecimalOf(const host::TField& field) {
  const host::DbValue& value = field.Value();
  if (const auto* text = std::get_if<std::string>(&value))
    return text->empty() ? host::Decimal() : host::Decimal::Parse(*text);
  if (const auto* whole = std::get_if<std::int64_t>(&value))
    return host::Decimal::Parse(std::to_string(*whole));
  if (const auto* real = std::get_if<double>(&value)) return host::Decimal::FromDouble(*real);
  return host::Decimal();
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

BalanceRow BalanceReader::Read() const {
  BalanceRow row;
  row.AMOUNTBB = DecimalOf(AMOUNTBB);
  row.AMOUNTYB = DecimalOf(AMOUNTYB);
  row.NUM = DecimalOf(NUM);
  row.NFA001 = NFA001.AsString();
  row.NFA004 = NFA004.AsString();
  row.NFA005 = NFA005.AsString();
  row.NFA006 = NFA006.AsString();
  row.NFA007 = NFA007.AsString();
  row.NFA008 = NFA008.AsString();
  row.NFA009 = NFA009.AsString();
  row.ANBA008 = ANBA008.AsInteger();
  row.ANBA008Text = ANBA008.AsString();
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

}  // namespace volda28
