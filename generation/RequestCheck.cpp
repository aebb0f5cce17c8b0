#include "generation/RequestCheck.h"

#include "data/MessageCodes.h"
#include "data/Names.h"
#include "data/Statements.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "host/ResultPacket.h"

namespace volda28 {

namespace {

RequestVerdict Refuse(const char* code, host::TextList args, bool abort = false) {
  RequestVerdict verdict;
  verdict.accepted = false;
  verdict.code = code;
  verdict.args = std::move(args);
  verdict.abort = abort;
  return verdict;
}

// The period "YYYYMM" that holds `date`: its month where periods are calendar months,
// otherwise the period table's row, the latest year winning where periods overlap; empty
// when no period holds it.
std::string PeriodOf(const std::string& date, host::TurDECoder& decoder) {
  if (host::IsFlagSet(decoder.GetInfo(data::kNodeLedger, data::kCalendarPeriods)))
    return date.substr(0, 6);
  const host::ResultData periods =
      host::DecodeResultPacket(decoder.GetSQLData({data::kSelectPeriodOfDate, {date, date}}, 0));
  if (periods.rows.empty()) return {};
  return host::ValueText(periods.rows.front().at(0)) + host::ValueText(periods.rows.front().at(1));
}

// A date as the user typed it, with the separators the date field shows.
std::string Shown(const std::string& date) {
  std::string shown;
  for (std::size_t i = 0; i < date.size(); ++i) {
    if (i == 4 || i == 6) shown += '/';
    shown += date[i];
  }
  return shown;
}

}  // namespace

RequestVerdict CheckRequest(const CarryForwardRequest& request, host::TurDECoder& decoder,
                            const std::string& dateLabel) {
  const std::string& date = request.voucherDate;
  if (request.way == Way::kUnattended) {
    // The empty date is the calling module's to give; any other text must be a date, or it
    // would be written as the voucher's date and name the wrong months.
    if (!date.empty() && !host::IsCalendarDate(date))
      throw host::RefusedError("The voucher date received is not a calendar date: '" + date +
                               "'; no voucher was made");
    return {};
  }
  if (date.empty()) return Refuse(data::kMsgRequired, {dateLabel});
  if (!host::IsCalendarDate(date)) return Refuse(data::kMsgDateInvalid, {dateLabel, Shown(date)});

  RequestVerdict verdict;
  verdict.voucherPeriod = PeriodOf(date, decoder);
  const std::string openPeriod = decoder.GetInfo(data::kNodeLedger, data::kOpenYear) +
                                 decoder.GetInfo(data::kNodeLedger, data::kOpenPeriod);
  if (verdict.voucherPeriod < openPeriod) {
    RequestVerdict refused = Refuse(data::kMsgDateBeforeClosed, {data::kArgDateBeforeClosed}, true);
    refused.voucherPeriod = verdict.voucherPeriod;
    return refused;
  }
  return verdict;
}

}  // namespace volda28
