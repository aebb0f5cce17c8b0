/*
 * Looks up a period or an unposted voucher and returns fields of the first match as one text.
 * RunValidation picks the lookup by id and table; both lookups supply their SQL and default fields
 * to FirstRowFields, which runs the query and joins the result. Failures are raised as HostError,
 * while finding nothing is an ordinary empty answer.
 */
#include "runtime/Validations.h"

#include <QString>

#include "data/Names.h"
#include "host/DataSet.h"
#include "host/Errors.h"
#include "ledger/Periods.h"

namespace runtime {

namespace {

bool SameName(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The asked-for fields of the first row of `select`, joined with "-"; empty without a row.
// Field names are only matched against the result's columns, never put into SQL.
std::string FirstRowFields(host::Gateway& gateway, const std::string& id, const std::string& select,
                           const host::ParamRow& params, const host::TextList& fields) {
  // The fields are resolved before the test for rows, so a wrong field name raises an error even
  // when nothing matches. The picked pointers belong to `result` and are used only while it lives.
  host::TDataSet result;
  result.LoadFromCursor(*gateway.query(select, params));
  std::vector<host::TField*> picked;
  for (const auto& name : fields) {
    host::TField* field = result.FindField(name);
    if (field == nullptr) throw host::HostError("Validation " + id + " has no field " + name);
    picked.push_back(field);
  }
  if (result.IsEmpty()) return {};
  result.First();
  std::string text;
  // An empty field keeps its dash: values "A", "" and "7" give "A--7".
  for (std::size_t k = 0; k < picked.size(); ++k)
    text += (k > 0 ? "-" : "") + picked[k]->AsString();
  return text;
}

std::string PeriodEnd(host::Gateway& gateway, const host::TextList& values,
                      const host::TextList& fields) {
  // Checked before values[0] and values[1] are read; further values are ignored.
  if (values.size() < 2) throw host::HostError("Validation 001 needs a year and a period");
  return FirstRowFields(
      gateway, data::kValidatePeriodEnd,
      "select NAB001,NAB002,NAB003,NAB004 from KJSNAB where NAB001 = :NAB001 and NAB002 = :NAB002",
      {values[0], values[1]}, fields.empty() ? host::TextList{"NAB004"} : fields);
}

// NDA011 = 'T' marks a posted voucher (记账); any other value, NULL included, is unposted.
std::string UnpostedVoucher(host::Gateway& gateway, const ParameterReader& parameter,
                            const host::TextList& fields) {
  const std::string year = parameter(data::kNodeLedger, data::kOpenYear);
  const std::string period = parameter(data::kNodeLedger, data::kOpenPeriod);
  const bool calendarMonths = parameter(data::kNodeLedger, data::kCalendarPeriods) == "T";
  const auto open = ledger::PeriodOf(gateway, calendarMonths, year, period);
  if (!open) return {};  // no such period: it holds no voucher
  // The bounds are inclusive, and the order makes the first row the one with the lowest NDA003,
  // then NDA001 and NDA002. NULL needs its own test because in SQL NULL <> 'T' is not true and
  // would drop the row.
  return FirstRowFields(gateway, data::kValidateUnposted,
                        "select NDA001,NDA002,NDA003 from KJSNDA"
                        " where NDA003 >= :FIRST and NDA003 <= :LAST"
                        " and (NDA011 is null or NDA011 <> 'T')"
                        " order by NDA003,NDA001,NDA002",
                        {open->first, open->last},
                        fields.empty() ? host::TextList{"NDA001", "NDA002"} : fields);
}

}  // namespace

std::string RunValidation(host::Gateway& gateway, const ParameterReader& parameter,
                          const std::string& table, const std::string& id,
                          const host::TextList& values, const host::TextList& fields) {
  // The id must match exactly, the table name in any case. A known id on another table falls
  // through to the error.
  if (id == data::kValidatePeriodEnd && SameName(table, data::kPeriods))
    return PeriodEnd(gateway, values, fields);
  if (id == data::kValidateUnposted && SameName(table, data::kVoucherHeaders))
    return UnpostedVoucher(gateway, parameter, fields);
  throw host::HostError("Unknown validation " + id + " on " + table);
}

}  // namespace runtime
