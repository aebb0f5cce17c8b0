/*
 * Builds two Chinese notes from the ledger's state: one names the open period and its first and
 * last day, the other lists that period's unposted vouchers with the command that posts them. Both
 * start from the open period and word it through the same helper, so they always name it alike.
 * Nothing is kept here between calls.
 */
#include "runtime/HostNotes.h"

#include <algorithm>

#include "data/Names.h"
#include "ledger/VoucherList.h"
#include "runtime/VoucherLayout.h"

namespace runtime {

namespace {

constexpr std::size_t kVouchersNamed = 10;

// "2004年12月" for a calendar month, "2004年第 12 期" for a period of KJSNAB.
std::string PeriodName(const ledger::Period& period, bool calendarMonths) {
  // Going through an integer drops a leading zero: period "04" of 2004 reads "2004年4月".
  const std::string number = std::to_string(std::stoi(period.period));
  return period.year + "年" + (calendarMonths ? number + "月" : "第 " + number + " 期");
}

// The real last day of a calendar month, which the period gives as day 31.
std::string LastDay(std::string date) {
  // Steps back a day at a time until the date exists: 20050231 goes through 30 and 29 to 28.
  // Stopping at 28 keeps the day at two digits, so the text stays eight characters long.
  while (date.size() == 8 && !ledger::IsCalendarDate(date) && date.substr(6) > "28") {
    const int day = std::stoi(date.substr(6)) - 1;
    date = date.substr(0, 6) + std::to_string(day);
  }
  return date;
}

bool CalendarMonths(const ledger::ParameterLookup& parameter) {
  return parameter(data::kNodeLedger, data::kCalendarPeriods) == "T";
}

}  // namespace

std::string OpenPeriodNote(host::Gateway& gateway, const ledger::ParameterLookup& parameter) {
  const ledger::Period open = ledger::ReadOpenPeriod(gateway, parameter);
  const std::string first = ChineseDate(open.first);
  return "当前会计期间：" + PeriodName(open, CalendarMonths(parameter)) + "（" + first + "至" +
         ChineseDate(LastDay(open.last)) + "）。此前的期间已结账：凭证日期不可早于" + first + "。";
}

std::string UnpostedVouchersNote(host::Gateway& gateway, const ledger::ParameterLookup& parameter,
                                 const std::string& ledgerOption) {
  ledger::VoucherFilter filter;
  filter.period = ledger::ReadOpenPeriod(gateway, parameter);
  filter.unpostedOnly = true;
  auto vouchers = ledger::ListVouchers(gateway, filter);
  if (vouchers.empty()) return {};
  // Stable, so vouchers of one date keep the order in which the ledger listed them.
  std::stable_sort(vouchers.begin(), vouchers.end(),
                   [](const ledger::VoucherSummary& a, const ledger::VoucherSummary& b) {
                     return a.date < b.date;
                   });
  std::string note = "本期（" + PeriodName(*filter.period, CalendarMonths(parameter)) + "）有 " +
                     std::to_string(vouchers.size()) + " 张未记账凭证：\n";
  for (std::size_t i = 0; i < vouchers.size() && i < kVouchersNamed; ++i)
    note += vouchers[i].key.ToString() + "　" + ChineseDate(vouchers[i].date) + "\n";
  // With 13 vouchers, ten are named and this line counts the other 3.
  if (vouchers.size() > kVouchersNamed)
    note += "……另有 " + std::to_string(vouchers.size() - kVouchersNamed) + " 张\n";
  const std::string command = "volhost post" + (ledgerOption.empty() ? "" : " " + ledgerOption);
  note += "记账后再做损益结转：" + command + " --period " + filter.period->Key() +
          "（不需要的凭证用 volhost delete 删除）";
  return note;
}

}  // namespace runtime
