#include "runtime/MessageCatalog.h"

#include <map>

#include "data/MessageCodes.h"

namespace runtime {

namespace {

const std::map<std::string, std::string>& Catalog() {
  static const std::map<std::string, std::string> catalog = {
      {data::kMsgNotSet, "%s未设置，请先设置。"},
      {data::kMsgNothingToTransfer, "没有需要结转的损益科目余额。"},
      {data::kMsgVoucherMade, "凭证 %s 已生成。"},
      {data::kMsgTooManyBalanceRows,
       "损益科目余额共 %s 行，超过一张凭证可容纳的 %s 行，不能生成凭证。"},
      {data::kMsgNoAccounts, "没有参与结转的损益科目，不能进行下一步。"},
      {data::kMsgDateBeforeClosed, "%s"},
      {data::kMsgRequired, "%s不能为空。"},
  };
  return catalog;
}

}  // namespace

std::string MessagePattern(const std::string& code) {
  auto it = Catalog().find(code);
  return it == Catalog().end() ? std::string() : it->second;
}

std::vector<std::string> KnownMessageCodes() {
  std::vector<std::string> codes;
  for (const auto& [code, pattern] : Catalog()) codes.push_back(code);
  return codes;
}

std::string FormatMessage(const std::string& code, const host::TextList& args) {
  const std::string pattern = MessagePattern(code);
  if (pattern.empty()) {
    std::string text = "消息 " + code;
    for (std::size_t i = 0; i < args.size(); ++i) text += (i == 0 ? ": " : ", ") + args[i];
    return text;
  }
  std::string text;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
      if (next < args.size()) text += args[next];
      ++next;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace runtime
