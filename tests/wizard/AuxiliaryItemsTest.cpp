// The auxiliary items of an account: its flag string and the text the account grid shows.
#include <gtest/gtest.h>

#include "wizard/AuxiliaryItems.h"

namespace volda28 {
namespace {

struct AuxiliaryCase {
  const char* name;
  AuxiliaryColumns columns;
  const char* flags;
  const char* text;
};

// The first four columns count only when they are exactly "T", while the fifth counts whenever it
// is not empty, even as "F". So {"T", "F", "T", "F", "X"} gives "10101".
const AuxiliaryCase kCases[] = {
    {"all_five", {"T", "T", "T", "T", "T"}, "11111", "部门 客户 供应商 员工 项目"},
    {"only_project", {"F", "F", "F", "F", "PRJ"}, "00001", "项目"},
    {"project_item_F_counts", {"", "", "", "", "F"}, "00001", "项目"},
    {"lower_case_t_is_not_set", {"t", "t", "t", "t", ""}, "00000", ""},
    {"flag_must_be_exactly_T", {"T ", "TT", " T", "Y", ""}, "00000", ""},
    {"supplier_before_employee", {"", "", "T", "", ""}, "00100", "供应商"},
    {"employee_after_supplier", {"", "", "", "T", ""}, "00010", "员工"},
    {"first_third_fifth", {"T", "F", "T", "F", "X"}, "10101", "部门 供应商 项目"},
    {"missing_profit_account", {"", "", "", "", ""}, "00000", ""},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const AuxiliaryCase& c, std::ostream* os) { *os << c.name; }

class AuxiliaryItems : public testing::TestWithParam<AuxiliaryCase> {};

TEST_P(AuxiliaryItems, FlagsAndShownText) {
  const AuxiliaryCase& c = GetParam();
  const std::string flags = AuxiliaryFlags(c.columns);
  EXPECT_EQ(flags, c.flags);
  // The text is built from the computed flags, so a wrong flag string can fail both checks.
  EXPECT_EQ(AuxiliaryItemsText(flags), c.text);
}

// Case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AuxiliaryItems, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AuxiliaryItemsText, ShortOrOddValuesShowOnlyPositionsHoldingOne) {
  EXPECT_EQ(AuxiliaryItemsText(""), "");
  EXPECT_EQ(AuxiliaryItemsText("1"), "部门");
  EXPECT_EQ(AuxiliaryItemsText("0001"), "员工");
  // Only the third and fifth characters are '1'.
  EXPECT_EQ(AuxiliaryItemsText("2T1x1"), "供应商 项目");
  // A sixth character has no item and adds nothing.
  EXPECT_EQ(AuxiliaryItemsText("111111"), "部门 客户 供应商 员工 项目");
}

}  // namespace
}  // namespace volda28
