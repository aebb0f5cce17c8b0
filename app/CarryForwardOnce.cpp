#include "CarryForwardOnce.h"

#include "data/Names.h"
#include "data/Statements.h"
#include "host/ResultPacket.h"

namespace volhost {

namespace {

constexpr const char* kSelectCarryForward =
    "select NDA001, NDA002 from KJSNDA where NDA001 = :NDA001 and NDA003 like :MONTH and "
    "exists (select NDB003 from KJSNDB where NDB001 = NDA001 and NDB002 = NDA002 and "
    "NDB004 = :NDB004) order by NDA002";

}  // namespace

std::string ExistingCarryForward(host::Gateway& gateway, const std::string& month) {
  auto types = gateway.query(data::kSelectDefaultVoucherType);
  if (!types->next()) return {};
  const std::string type = host::ValueText(types->value(0));
  auto found = gateway.query(kSelectCarryForward, {type, month + "%", std::string(data::kSummary)});
  if (!found->next()) return {};
  return host::ValueText(found->value(0)) + "-" + host::ValueText(found->value(1));
}

}  // namespace volhost
