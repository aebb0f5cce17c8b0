#pragma once
// The system parameters of the ledger (HOSTPARAM), by node and key.
#include <optional>
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/Gateway.h"

namespace ledger {

struct Parameter {
  int node = 0;
  std::string key;
  std::string value;
  friend bool operator==(const Parameter&, const Parameter&) = default;
};

// Every parameter, by node and key.
VOLHOST_API std::vector<Parameter> ReadParameters(host::Gateway& gateway);
// One parameter; nothing when the ledger has no row for it (NULL reads as empty).
VOLHOST_API std::optional<std::string> ReadParameter(host::Gateway& gateway, int node,
                                                     const std::string& key);
// Sets each parameter, adding the rows that are missing, all in one transaction (the caller's,
// when one is open).
VOLHOST_API void WriteParameters(host::Gateway& gateway, const std::vector<Parameter>& parameters);

// Whether the ledger's periods are calendar months (node 7, CFA005 = "T").
VOLHOST_API bool CalendarPeriods(host::Gateway& gateway);

}  // namespace ledger
