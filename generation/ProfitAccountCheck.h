#pragma once
// Carry-forward accounts whose profit account (NBA031) is not in the chart of accounts. The
// balance query keeps their rows (a left join), and each would give a counter-line without an
// account that no posting takes: such a carry-forward is refused before anything is written.
#include <string>
#include <vector>

#include "generation/CarryForwardOutcome.h"
#include "generation/PeriodRange.h"
#include "host/TurDECoder.h"

namespace volda28 {

// The accounts with a balance to carry in `range` whose profit account is missing, or empty,
// in account order; none on a sound chart, which costs one look at the chart alone.
std::vector<MissingProfitAccount> FindMissingProfitAccounts(host::TurDECoder& decoder,
                                                            const PeriodRange& range);

// "6799001 names 9999, 5601 names none", for the host's refusal.
std::string MissingProfitAccountsText(const std::vector<MissingProfitAccount>& missing);

}  // namespace volda28
