#include "CarryForwardOnce.h"

#include "data/Names.h"
#include "data/Statements.h"

namespace volhost {

namespace {

constexpr const char* kSelectCarryForward =
    "select NDA001, NDA002 from KJSNDA where NDA001 = :NDA001 and NDA003 like :MONTH and "
    "exists (select NDB003 from KJSNDB where NDB001 = NDA001 and NDB002 = NDA002 and "
    "NDB004 = :NDB004) order by NDA002";

std::string Text(const host::DbValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  return {};
}

}  // namespace

std::string ExistingCarryForward(host::Gateway& gateway, const std::string& month) {
  auto types = gateway.query(data::kSelectDefaultVoucherType);
  if (!types->next()) return {};
  const std::string type = Text(types->value(0));
  auto found = gateway.query(kSelectCarryForward, {type, month + "%", std::string(data::kSummary)});
  if (!found->next()) return {};
  return Text(found->value(0)) + "-" + Text(found->value(1));
}

}  // namespace volhost
