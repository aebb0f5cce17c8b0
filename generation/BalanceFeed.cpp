#include "generation/BalanceFeed.h"

#include <algorithm>

#include "data/Names.h"
#include "generation/Balances.h"
#include "host/Connection.h"
#include "host/Helpers.h"
#include "host/ReadAhead.h"

namespace volda28 {

void StartReadingBalances(host::TurDECoder& decoder) {
  if (decoder.GetReceiveValue(data::kReceiveParent).empty()) return;
  // A date that is none is refused before anything is read.
  const std::string date = decoder.GetReceiveValue(data::kReceiveDate);
  if (!host::IsCalendarDate(date)) return;
  host::StartReadingAhead(decoder.Connection(), BalanceQuery(PeriodRangeOfDate(date)));
}

BalanceFeed::BalanceFeed(host::TurDECoder& decoder, const PeriodRange& range, bool readAhead) {
  const host::SqlStatement select = BalanceQuery(range);
  if (readAhead)
    pending_ = host::QueryReadingAhead(decoder.Connection(), select);
  else
    rows_ = decoder.DoMyQuery(select);
}

bool BalanceFeed::Has(int row, int end) {
  // As many as the reader hands over at once: the rows waiting are taken together.
  constexpr int kStep = 128;
  if (row < rows_->RecordCount()) return true;
  return ReadUpTo(std::min(end, row + kStep)) > row;
}

int BalanceFeed::ReadUpTo(int count) {
  while (pending_ && rows_->RecordCount() < count) {
    const auto wanted = static_cast<std::size_t>(count - rows_->RecordCount());
    // The last row read ends the query, and with it the reading connection.
    if (rows_->ReadMoreFromCursor(*pending_, wanted) < wanted) pending_.reset();
  }
  return rows_->RecordCount();
}

}  // namespace volda28
