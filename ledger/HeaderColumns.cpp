/*
 * Tells whether the voucher header table has all the columns asked for, by comparing their names,
 * without regard to case, with the fields of a cursor whose rows are never fetched.
 */
#include "ledger/HeaderColumns.h"

#include <strings.h>

#include <algorithm>

#include "ledger/Statements.h"

namespace ledger {

bool HasHeaderColumns(host::Gateway& gateway, std::initializer_list<const char*> names) {
  auto cursor = gateway.query(sql::kSelectHeaderColumns);
  const auto& fields = cursor->fields();
  return std::all_of(names.begin(), names.end(), [&](const char* name) {
    return std::any_of(fields.begin(), fields.end(), [&](const host::FieldInfo& field) {
      return strcasecmp(field.name.c_str(), name) == 0;
    });
  });
}

}  // namespace ledger
