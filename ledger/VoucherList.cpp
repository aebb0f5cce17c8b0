#include "ledger/VoucherList.h"

#include "ledger/Rows.h"
#include "ledger/Statements.h"

namespace ledger {

std::vector<VoucherSummary> ListVouchers(host::Gateway& gateway, const VoucherFilter& filter) {
  std::string select = sql::kSelectVoucherSummaries;
  host::ParamRow values;
  if (!filter.type.empty()) {
    select += sql::kFilterType;
    values.push_back(filter.type);
  }
  if (filter.period) {
    select += sql::kFilterDates;
    values.push_back(filter.period->first);
    values.push_back(filter.period->last);
  }
  if (filter.unpostedOnly) select += sql::kFilterUnposted;
  select += sql::kGroupVoucherSummaries;

  std::vector<VoucherSummary> vouchers;
  Rows rows(gateway.query(select, values));
  while (rows.Next()) {
    VoucherSummary v;
    v.key = {rows.Text("NDA001"), rows.Text("NDA002")};
    v.date = rows.Text("NDA003");
    v.debit = rows.Money("DEBIT").value_or(0);
    v.credit = rows.Money("CREDIT").value_or(0);
    v.posted = rows.Text("NDA011") == "T";
    v.maker = rows.Text("NDA009");
    v.lines = static_cast<int>(rows.Integer("LINES"));
    vouchers.push_back(std::move(v));
  }
  return vouchers;
}

}  // namespace ledger
