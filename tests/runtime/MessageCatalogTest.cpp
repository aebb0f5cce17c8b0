#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "data/MessageCodes.h"
#include "host/Errors.h"
#include "runtime/MessageCatalog.h"

namespace {

class MessageCatalog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    runtime::LoadMessageCatalog(VOLDA_SOURCE_DIR "/plugin/VOLDA28.messages");
  }
};

TEST_F(MessageCatalog, HasATextForEveryCodeTheFormUses) {
  for (const char* code :
       {data::kMsgNotSet, data::kMsgNothingToTransfer, data::kMsgVoucherMade, data::kMsgNoAccounts,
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
      // Several vouchers: the text made for three arguments.
      {data::kMsgVoucherMade,
       {"记账凭证-20041200000001", "记账凭证-20041200000101", "101"},
       "凭证 记账凭证-20041200000001 至 记账凭证-20041200000101 已生成，共 101 张。"},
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

// A catalogue file of the test's own.
class CatalogFile {
 public:
  explicit CatalogFile(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  ~CatalogFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  // Each test runs in a process of its own, side by side with the others: a file each.
  std::string path_ = ::testing::TempDir() + "catalogue-" + std::to_string(getpid()) + "-" +
                      std::to_string(++made_) + ".messages";
  static inline int made_ = 0;
};

TEST(MessageCatalogFile, ACodeHasOneTextPerNumberOfArguments) {
  {
    CatalogFile file("900000001\t一 %s\n900000001\t二 %s 与 %s\n");
    runtime::LoadMessageCatalog(file.path());
  }
  EXPECT_EQ(runtime::FormatMessage("900000001", {"a"}), "一 a");
  EXPECT_EQ(runtime::FormatMessage("900000001", {"a", "b"}), "二 a 与 b");
  EXPECT_EQ(runtime::FormatMessage("900000001", {}), "一 ") << "no text for none: the first";
  {
    // A later file's texts replace all of the code's.
    CatalogFile file("900000001\t三 %s\n");
    runtime::LoadMessageCatalog(file.path());
  }
  EXPECT_EQ(runtime::FormatMessage("900000001", {"a", "b"}), "三 a");

  CatalogFile twice("900000002\t%s\n\n900000002\t又 %s\n");
  try {
    runtime::LoadMessageCatalog(twice.path());
    FAIL() << "two texts for one argument were taken";
  } catch (const host::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("Line 3"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(runtime::MessagePattern("900000002").empty()) << "nothing of that file is taken";
}

// A line may say, after its text, the kind of the code's messages and the note the host adds.
TEST(MessageCatalogFile, KindsAndNotesOfTheCodes) {
  {
    CatalogFile file(
        "900000011\t已生成。\n900000012\t%s不能为空。\twarning\n"
        "900000013\t%s\twarning\topen-period\n900000014\t失败\terror\n");
    runtime::LoadMessageCatalog(file.path());
  }
  const struct {
    const char* code;
    runtime::MessageKind kind;
    const char* note;
  } cases[] = {
      {"900000011", runtime::MessageKind::kInformation, ""},
      {"900000012", runtime::MessageKind::kWarning, ""},
      {"900000013", runtime::MessageKind::kWarning, "open-period"},
      {"900000014", runtime::MessageKind::kError, ""},
      {"999999998", runtime::MessageKind::kInformation, ""},  // no catalogue knows it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::MessageKindOf(c.code), c.kind) << c.code;
    EXPECT_EQ(runtime::MessageNoteOf(c.code), c.note) << c.code;
  }
  EXPECT_EQ(runtime::FormatMessage("900000012", {"日期"}), "日期不能为空。");

  for (const char* bad : {"900000015\t文\tloud\n", "900000015\t文\twarning\tweather\n",
                          "900000015\t文\twarning\topen-period\tmore\n"}) {
    CatalogFile file(bad);
    EXPECT_THROW(runtime::LoadMessageCatalog(file.path()), host::HostError) << bad;
  }
  EXPECT_TRUE(runtime::MessagePattern("900000015").empty());
}

// The form's refusals of what the user entered are warnings; its results are information.
TEST_F(MessageCatalog, TheFormsRefusalsAreWarnings) {
  for (const char* code : {data::kMsgRequired, data::kMsgDateInvalid, data::kMsgDateBeforeClosed,
                           data::kMsgNoAccounts, data::kMsgNotSet})
    EXPECT_EQ(runtime::MessageKindOf(code), runtime::MessageKind::kWarning) << code;
  for (const char* code : {data::kMsgVoucherMade, data::kMsgNothingToTransfer})
    EXPECT_EQ(runtime::MessageKindOf(code), runtime::MessageKind::kInformation) << code;
  EXPECT_EQ(runtime::MessageNoteOf(data::kMsgDateBeforeClosed), runtime::kOpenPeriodNote);
}

}  // namespace
