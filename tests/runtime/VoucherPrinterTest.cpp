// The voucher printout is compared byte for byte by the regression cases, so its layout is
// pinned here once.
#include "SessionFixture.h"
#include "host/Errors.h"
#include "runtime/VoucherPrinter.h"

namespace runtimetest {
namespace {

// Writes voucher rows straight into the ledger tables through the session, then compares what
// VoucherText reads back through the same gateway. The tests cover a confirmed voucher with three
// lines, a bare header without lines or confirmation, and a number that was never stored. Line
// adds an entry to the one voucher number that the first test uses.
class VoucherPrinterTest : public SessionTest {
 protected:
  void Line(const std::string& no, const std::string& account, int direction,
            const std::string& currency, double rate, double foreign, double local, double quantity,
            double price, const std::string& department) {
    // The values carry no names, so they must follow the order of the placeholders: department
    // comes before quantity and price, unlike in the parameter list.
    Exec(
        "insert into KJSNDB (NDB001, NDB002, NDB003, NDB004, NDB005, NDB006, NDB007, NDB008,"
        " NDB009, NDB010, NDB011, NDB012, NDB013, NDB014, NDB015, NDB016, NDB027) values"
        " ('01', '20041200000003', :NDB003, '期间损益结转', :NDB005, :NDB006, :NDB007,"
        " :NDB008, :NDB009, :NDB010, :NDB011, '', '', :NDB014, :NDB015, '', '')",
        {no, account, direction, currency, rate, foreign, local, department, quantity, price});
  }
};

TEST_F(VoucherPrinterTest, PrintsHeaderLinesInOrderAndConfirmation) {
  Exec("insert into KJSNUA (NUA001, NUA002) values ('01', '记账凭证')");
  Exec("insert into KJSNBA (NBA001, NBA004) values ('6001', '主营业务收入')");
  Exec(
      "insert into KJSNDA (NDA001, NDA002, NDA003, NDA007, NDA008, NDA009, NDA011) values"
      " ('01', '20041200000003', '20041231', 7327.5, 7327.5, 'admin', 'F')");
  // Written out of order: the printout follows the line numbers.
  Line("003", "4103", -1, "RMB", 1, 7327.5, 7327.5, 0, 0, "");
  Line("001", "6001", 1, "RMB", 1, 500, 500, 12, 41.6667, "01");
  Line("002", "6011", 1, "USD", 6.8275, 1000, 6827.5, 0, 0, "");
  session->DoConfirm(true, {"20041231", "admin", "volda04", ""}, {"01", "20041200000003"});

  // 6011 and 4103 have no row in KJSNBA, so a dash stands for their names, as for empty codes and
  // the empty confirmation note. Confirming leaves the posting flag at F.
  EXPECT_EQ(runtime::VoucherText(session->gateway(), "01", "20041200000003"),
            "凭证 01-20041200000003 记账凭证\n"
            "日期 20041231  制单 admin  记账 F\n"
            "合计 借 7,327.50  贷 7,327.50\n"
            "行   科目        方向 币种        汇率        外币金额        本币金额          数量"
            "          单价  部门 客户 供应商 项目 职员 摘要 科目名称\n"
            "001  6001        借  RMB       1.0000          500.00          500.00       12.0000"
            "       41.6667  01  -  -  -  -  期间损益结转  主营业务收入\n"
            "002  6011        借  USD       6.8275        1,000.00        6,827.50        0.0000"
            "        0.0000  -  -  -  -  -  期间损益结转  -\n"
            "003  4103        贷  RMB       1.0000        7,327.50        7,327.50        0.0000"
            "        0.0000  -  -  -  -  -  期间损益结转  -\n"
            "分录 3 行  借 7,327.50  贷 7,327.50\n"
            "确认 日期 20041231  用户 admin  模块 volda04  说明 -\n");
}

TEST_F(VoucherPrinterTest, UnconfirmedVoucherWithoutLines) {
  Exec("insert into KJSNDA (NDA001, NDA002, NDA003) values ('02', 'ZZ200412310001', '20041231')");
  const std::string text = runtime::VoucherText(session->gateway(), "02", "ZZ200412310001");
  // Type 02 has no row in KJSNUA, so the first line must end right after the number.
  EXPECT_EQ(text.substr(0, text.find('\n')), "凭证 02-ZZ200412310001");
  EXPECT_NE(text.find("分录 0 行  借 0.00  贷 0.00\n确认 无\n"), std::string::npos) << text;
}

TEST_F(VoucherPrinterTest, MissingVoucherIsAnError) {
  // A missing header must throw, not yield an empty printout.
  EXPECT_THROW(runtime::VoucherText(session->gateway(), "01", "20041200000001"), host::HostError);
}

}  // namespace
}  // namespace runtimetest
