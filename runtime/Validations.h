#pragma once
// The host's validations: look values up in a ledger table and give back fields of the match.
#include <functional>
#include <string>

#include "host/Export.h"
#include "host/Gateway.h"
#include "host/Values.h"

namespace runtime {

// Reads a system parameter (node, key); empty when absent.
using ParameterReader = std::function<std::string(int node, const std::string& key)>;

// Runs validation `id` on `table`:
//  "001" on KJSNAB: the period whose NAB001 and NAB002 are values[0] and values[1]; gives
//        its NAB004 (or the `fields` asked for).
//  "002" on KJSNDA: the first voucher of the open period (CFA002 + CFA003) that is not posted;
//        gives its NDA001 and NDA002 (or the `fields` asked for) joined with "-".
// Several fields are joined with "-"; nothing found gives the empty text. An unknown
// validation, a missing value or a field the validation does not offer raises HostError.
VOLHOST_API std::string RunValidation(host::Gateway& gateway, const ParameterReader& parameter,
                                      const std::string& table, const std::string& id,
                                      const host::TextList& values, const host::TextList& fields);

}  // namespace runtime
