// The voucher's number as an accountant reads it off the printed page.
#include <gtest/gtest.h>

#include "runtime/VoucherLayout.h"

namespace {

TEST(NumberAsRead, TheRunningNumberAfterTheTypesStem) {
  const struct {
    const char* typeName;
    const char* mode;
    const char* prefix;
    const char* date;
    const char* number;
    const char* read;
  } cases[] = {
      {"记账凭证", "2", "", "20041231", "20041200000003", "记字第 3 号"},
      {"转账凭证", "4", "ZZ", "20041231", "ZZ200412310012", "转字第 12 号"},
      {"转账凭证", "5", "ZZ", "20041231", "ZZ200412000007", "转字第 7 号"},
      {"收款凭证", "3", "", "20041231", "20040000000100", "收字第 100 号"},
      {"付款凭证", "1", "", "20041231", "20041231000001", "付字第 1 号"},
      {"", "2", "", "20041231", "20041200000003", "第 3 号"},
      // Without a running number after the stem, the number is read as it is stored: typed by
      // hand, of another month than its date, or of a type without a numbering mode.
      {"手工凭证", "7", "", "20041231", "A-17", "A-17"},
      {"手工凭证", "7", "", "20041231", "20041231", "20041231"},
      {"记账凭证", "2", "", "20050101", "20041200000003", "20041200000003"},
      {"记账凭证", "2", "", "20041231", "200412ABC", "200412ABC"},
      {"记账凭证", "", "", "20041231", "20041200000003", "20041200000003"},
  };
  for (const auto& c : cases) {
    runtime::VoucherDocument voucher;
    voucher.typeName = c.typeName;
    voucher.numberingMode = c.mode;
    voucher.numberPrefix = c.prefix;
    voucher.date = c.date;
    voucher.number = c.number;
    EXPECT_EQ(runtime::NumberAsRead(voucher), c.read) << c.number;
  }
}

}  // namespace
