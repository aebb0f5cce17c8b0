#pragma once
// What the form says of a generation: the arguments of its coded messages, in the user's
// words, and the texts of its report to the host, in the host's.
#include <string>
#include <vector>

#include "generation/CarryForwardOutcome.h"
#include "host/Values.h"

namespace volda28 {

// What "320101002" names: the voucher ("<type name>-<number>"), or the first and the last of
// several with their count.
host::TextList VoucherMadeArgs(const std::vector<PostedVoucher>& vouchers);

// "6799001（本年利润科目 9999）、5601（未设本年利润科目）", for "320101005".
std::string MissingProfitAccountsArg(const std::vector<MissingProfitAccount>& missing);

// "6603 RMB 0.0049（部门 D01）、…", for "320101006".
std::string LeftBelowACentArg(const std::vector<BalanceRow>& left);

// One text a balance for the host: "6603 RMB 0.0049 department D01".
std::vector<std::string> LeftBelowACentTexts(const std::vector<BalanceRow>& left);

}  // namespace volda28
