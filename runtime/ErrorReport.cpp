#include "runtime/ErrorReport.h"

#include "host/Errors.h"

namespace runtime {

namespace {

// SQLSTATEs of a connection that could not be made: opening the ledger failed.
bool IsOpeningState(const std::string& state) { return state == "08001" || state == "08004"; }

// SQLSTATE class of a failed connection, and PostgreSQL's server ending one (terminated, shut
// down, crashed, starting): a connection lost while working.
bool IsConnectionState(const std::string& state) {
  return state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03";
}

std::string Headline(const std::exception& error) {
  // The most particular kinds first: they derive from DbError.
  if (dynamic_cast<const host::CommitOutcomeUnknownError*>(&error))
    return "提交时与数据库的连接中断，无法确定凭证是否已写入账套。请先查看账套中的凭证，再决定是否"
           "重做。";
  if (dynamic_cast<const host::RefusedError*>(&error))
    return "账套的数据不能生成正确的凭证，本次没有写入任何内容。请按详细信息修正后再试。";
  if (dynamic_cast<const host::BusyError*>(&error))
    return "账套正被另一工作站使用，等待超时，本次操作未完成。请稍后再试。";
  if (dynamic_cast<const host::DuplicateKeyError*>(&error))
    return "凭证号刚被另一工作站占用，本次操作未完成。请再试一次。";
  if (dynamic_cast<const host::TruncationError*>(&error))
    return "写入的内容超出了栏位的长度，本次操作未完成。";
  if (dynamic_cast<const host::NumericOverflowError*>(&error))
    return "金额超出了栏位能容纳的范围，本次操作未完成。";
  if (dynamic_cast<const host::UnsupportedSqlError*>(&error))
    return "数据库层不支持这条语句，本次操作未完成。请把详细信息交给系统管理员。";
  if (const auto* db = dynamic_cast<const host::DbError*>(&error)) {
    if (IsOpeningState(db->state())) return "无法打开账套。请检查账套文件或连接设置。";
    if (IsConnectionState(db->state()))
      return "与账套数据库的连接中断，本次操作未完成。请检查数据库服务器和网络后再试。";
    return "账套数据库操作失败，本次操作未完成。请把详细信息交给系统管理员。";
  }
  return "操作未能完成。请查看详细信息，排除问题后再试。";
}

}  // namespace

ErrorReport DescribeError(const std::exception& error) { return {Headline(error), error.what()}; }

std::string ErrorLine(const ErrorReport& report) { return "volhost: error: " + report.detail; }

}  // namespace runtime
