#pragma once
// Balance rows that the sums would skip: a NULL amount, foreign amount or quantity in the
// transfer range. The balance query would carry forward the rest as if the row were not there.
#include "generation/PeriodRange.h"
#include "host/TurDECoder.h"

namespace volda28 {

// Raises RefusedError naming the account, the period and the empty columns of the first such
// row; nothing when there is none.
void RefuseNullBalances(host::TurDECoder& decoder, const PeriodRange& range);

}  // namespace volda28
