/*
 * Reads voucher summaries through the gateway in two ways. ListVouchers builds one grouped query
 * from the filter and takes the totals and line counts from it. ListVouchersNumbered runs two
 * queries over a range of numbers, one for headers and one for line counts, joins them in a map by
 * number and then picks out the numbers asked for.
 */
#include "ledger/VoucherList.h"

#include <algorithm>
#include <map>

#include "host/Errors.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"

namespace ledger {

std::vector<VoucherSummary> ListVouchers(host::Gateway& gateway, const VoucherFilter& filter) {
  // Each value is pushed together with the piece of SQL that needs it, so the values stay in the
  // order of the text.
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
    // A NULL sum counts as zero.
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
  // Without numbers there is no smallest or largest one to dereference below.
  if (numbers.empty()) return {};
  // One range that holds them all: a generation's numbers follow one another.
  const host::ParamRow range{type, *std::min_element(numbers.begin(), numbers.end()),
                             *std::max_element(numbers.begin(), numbers.end())};
  // The range can hold vouchers nobody asked for: 3 and 7 also fetch 5, which stays in the map
  // unused.
  std::map<std::string, VoucherSummary> found;
  Rows headers(gateway.query(sql::kSelectHeadersNumbered, range));
  while (headers.Next()) {
    VoucherSummary v;
    v.key = {type, headers.Text("NDA002")};
    v.date = headers.Text("NDA003");
    v.debit = headers.Money("NDA007").value_or(0);
    v.credit = headers.Money("NDA008").value_or(0);
    v.posted = headers.Text("NDA011") == "T";
    v.maker = headers.Text("NDA009");
    found.emplace(v.key.number, std::move(v));
  }
  Rows counts(gateway.query(sql::kCountLinesNumbered, range));
  while (counts.Next()) {
    const auto it = found.find(counts.Text("NDB002"));
    // A header without counted lines keeps the default of 0.
    if (it != found.end()) it->second.lines = static_cast<int>(counts.Integer("LINES"));
  }
  std::vector<VoucherSummary> listed;
  listed.reserve(numbers.size());
  for (const std::string& number : numbers) {
    const auto it = found.find(number);
    if (it == found.end()) throw host::HostError("Voucher " + type + "-" + number + " not found");
    // Copied rather than moved, so a number given twice is listed twice.
    listed.push_back(it->second);
  }
  return listed;
}

}  // namespace ledger
