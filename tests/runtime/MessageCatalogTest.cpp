#include <gtest/gtest.h>

#include "data/MessageCodes.h"
#include "runtime/MessageCatalog.h"

namespace {

class MessageCatalog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    runtime::LoadMessageCatalog(VOLDA_SOURCE_DIR "/plugin/VOLDA28.messages");
  }
};

TEST_F(MessageCatalog, HasATextForEveryCodeTheFormUses) {
  for (const char* code : {data::kMsgNotSet, data::kMsgNothingToTransfer, data::kMsgVoucherMade,
                           data::kMsgTooManyBalanceRows, data::kMsgNoAccounts,
                           data::kMsgDateBeforeClosed, data::kMsgRequired, data::kMsgDateInvalid}) {
    EXPECT_FALSE(runtime::MessagePattern(code).empty()) << code;
  }
}

struct FormatCase {
  const char* code;
  host::TextList args;
  const char* expected;
};

TEST_F(MessageCatalog, FillsTheSlotsInOrder) {
  const FormatCase cases[] = {
      {data::kMsgNotSet, {data::kArgTransferMonth}, "会计年月设置 未设置，请先设置。"},
      {data::kMsgNothingToTransfer, {}, "没有需要结转的损益科目余额。"},
      {data::kMsgVoucherMade, {"记账凭证-20041200000003"}, "凭证 记账凭证-20041200000003 已生成。"},
      {data::kMsgTooManyBalanceRows,
       {"512", "499"},
       "损益科目余额共 512 行，超过一张凭证可容纳的 499 行，不能生成凭证。"},
      {data::kMsgDateBeforeClosed, {data::kArgDateBeforeClosed}, "凭证日期不可小于结账年月!"},
      {data::kMsgRequired, {"结转凭证日期"}, "结转凭证日期不能为空。"},
      // A missing argument leaves its slot empty; a surplus one is not shown.
      {data::kMsgRequired, {}, "不能为空。"},
      {data::kMsgNoAccounts, {"extra"}, "没有参与结转的损益科目，不能进行下一步。"},
      // An unknown code still shows its code and arguments.
      {"999999999", {}, "消息 999999999"},
      {"999999999", {"a", "b"}, "消息 999999999: a, b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(runtime::FormatMessage(c.code, c.args), c.expected) << c.code;
}

}  // namespace
