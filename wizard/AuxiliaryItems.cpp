/*
 * Encodes an account's auxiliary columns as a flag string and turns such a string into display
 * text; only position links the two, so the appends and the name array must keep one order.
 */
#include "wizard/AuxiliaryItems.h"

#include <array>

#include "host/Helpers.h"

namespace volda28 {

namespace {

constexpr std::array<const char*, 5> kItemNames = {"部门", "客户", "供应商", "员工", "项目"};

const char* FlagChar(bool set) { return set ? "1" : "0"; }

}  // namespace

std::string AuxiliaryFlags(const AuxiliaryColumns& columns) {
  std::string flags;
  flags += FlagChar(host::IsFlagSet(columns.department));
  flags += FlagChar(host::IsFlagSet(columns.customer));
  flags += FlagChar(host::IsFlagSet(columns.supplier));
  flags += FlagChar(host::IsFlagSet(columns.employee));
  flags += FlagChar(!columns.project.empty());
  return flags;
}

std::string AuxiliaryItemsText(const std::string& flags) {
  std::string text;
  for (std::size_t i = 0; i < kItemNames.size(); ++i) {
    if (i >= flags.size() || flags[i] != '1') continue;
    // Adding the space only once text exists avoids a leading one: "01001" gives "客户 项目".
    if (!text.empty()) text += ' ';
    text += kItemNames[i];
  }
  return text;
}

}  // namespace volda28
