#include "ledger/VoucherList.h"

#include <algorithm>
#include <map>

#include "host/Errors.h"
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
  if (!filter.firstNumber.empty() || !filter.lastNumber.empty()) {
    select += sql::kFilterNumbers;
    values.push_back(filter.firstNumber);
    values.push_back(filter.lastNumber);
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

std::vector<VoucherSummary> ListVouchersNumbered(host::Gateway& gateway, const std::string& type,
                                                 const std::vector<std::string>& numbers) {
  if (numbers.empty()) return {};
  // One query over the range that holds them all: a generation's numbers follow one another.
  VoucherFilter filter;
  filter.type = type;
  filter.firstNumber = *std::min_element(numbers.begin(), numbers.end());
  filter.lastNumber = *std::max_element(numbers.begin(), numbers.end());
  std::map<std::string, VoucherSummary> found;
  for (VoucherSummary& v : ListVouchers(gateway, filter)) {
    std::string number = v.key.number;
    found.emplace(std::move(number), std::move(v));
  }
  std::vector<VoucherSummary> listed;
  listed.reserve(numbers.size());
  for (const std::string& number : numbers) {
    const auto it = found.find(number);
    if (it == found.end()) throw host::HostError("Voucher " + type + "-" + number + " not found");
    listed.push_back(it->second);
  }
  return listed;
}

}  // namespace ledger
