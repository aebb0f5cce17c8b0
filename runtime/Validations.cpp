#include "runtime/Validations.h"

#include <QString>

#include "data/Names.h"
#include "host/Errors.h"

namespace runtime {

namespace {

bool SameName(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The asked-for fields of the first row of `select`, joined with "-"; empty without a row.
// Field names are only matched against the result's columns, never put into SQL.
std::string FirstRowFields(host::Gateway& gateway, const std::string& id, const std::string& select,
                           const host::ParamRow& params, const host::TextList& fields) {
  auto cursor = gateway.query(select, params);
  const auto& columns = cursor->fields();
  std::vector<std::size_t> picked;
  for (const auto& name : fields) {
    std::size_t i = 0;
    while (i < columns.size() && !SameName(columns[i].name, name)) ++i;
    if (i == columns.size()) throw host::HostError("Validation " + id + " has no field " + name);
    picked.push_back(i);
  }
  if (!cursor->next()) return {};
  std::string result;
  for (std::size_t k = 0; k < picked.size(); ++k) {
    if (k > 0) result += "-";
    const auto& value = cursor->value(picked[k]);
    if (const auto* text = std::get_if<std::string>(&value)) {
      result += *text;
    } else if (const auto* whole = std::get_if<std::int64_t>(&value)) {
      result += std::to_string(*whole);
    } else if (const auto* real = std::get_if<double>(&value)) {
      result += QString::number(*real, 'g', 15).toStdString();
    }
  }
  return result;
}

std::string PeriodEnd(host::Gateway& gateway, const host::TextList& values,
                      const host::TextList& fields) {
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
  std::string first;
  std::string last;
  if (parameter(data::kNodeLedger, data::kCalendarPeriods) == "T") {
    first = year + period + "01";
    last = year + period + "31";
  } else {
    auto cursor = gateway.query(
        "select NAB003,NAB004 from KJSNAB where NAB001 = :NAB001 and NAB002 = :NAB002",
        {year, period});
    if (!cursor->next()) return {};  // no such period: it holds no voucher
    const auto* from = std::get_if<std::string>(&cursor->value(0));
    const auto* to = std::get_if<std::string>(&cursor->value(1));
    if (from == nullptr || to == nullptr) return {};
    first = *from;
    last = *to;
  }
  return FirstRowFields(gateway, data::kValidateUnposted,
                        "select NDA001,NDA002,NDA003 from KJSNDA"
                        " where NDA003 >= :FIRST and NDA003 <= :LAST"
                        " and (NDA011 is null or NDA011 <> 'T')"
                        " order by NDA003,NDA001,NDA002",
                        {first, last},
                        fields.empty() ? host::TextList{"NDA001", "NDA002"} : fields);
}

}  // namespace

std::string RunValidation(host::Gateway& gateway, const ParameterReader& parameter,
                          const std::string& table, const std::string& id,
                          const host::TextList& values, const host::TextList& fields) {
  if (id == data::kValidatePeriodEnd && SameName(table, data::kPeriods))
    return PeriodEnd(gateway, values, fields);
  if (id == data::kValidateUnposted && SameName(table, data::kVoucherHeaders))
    return UnpostedVoucher(gateway, parameter, fields);
  throw host::HostError("Unknown validation " + id + " on " + table);
}

}  // namespace runtime
