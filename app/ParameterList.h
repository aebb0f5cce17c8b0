#pragma once
// The listing of every system parameter that `volhost params` prints, in the reader's
// language (runtime/ListingLanguage.h).
#include <iosfwd>
#include <vector>

#include "ledger/Parameters.h"

namespace volhost {

// A heading, then one line per parameter: NODE:KEY=VALUE as `params` takes it, and what the
// parameter means to volhost or VOLDA28 (or that neither reads it).
void PrintParameterList(const std::vector<ledger::Parameter>& parameters, std::ostream& out);

}  // namespace volhost
