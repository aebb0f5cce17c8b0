#pragma once
// Codes of the messages the form shows through QORMsgDlg.
namespace data {

inline constexpr const char* kMsgNotSet = "200011000";  // "<item> not set"
inline constexpr const char* kMsgNothingToTransfer = "320101001";
// "<type name>-<number>"; for several vouchers the first, the last and their count.
inline constexpr const char* kMsgVoucherMade = "320101002";
inline constexpr const char* kMsgNoAccounts = "320101000";
inline constexpr const char* kMsgDateBeforeClosed = "100001000";
inline constexpr const char* kMsgRequired = "203031003";     // "<field> must be filled"
inline constexpr const char* kMsgDateInvalid = "320101004";  // field label, the date as typed
// Each P&L account whose profit account (NBA031) the chart does not hold, with that account.
inline constexpr const char* kMsgProfitAccountMissing = "320101005";
// The balances below a cent that were not carried forward, to clear by hand.
inline constexpr const char* kMsgLeftBelowACent = "320101006";

// Argument texts.
inline constexpr const char* kArgTransferMonth = "会计年月设置 ";
inline constexpr const char* kArgDateBeforeClosed = "凭证日期不可小于结账年月!";

// The warning of page two when the open period holds an unposted voucher (lbl02).
inline constexpr const char* kTextUnpostedInPeriod = "本期有未记账凭证，无法做损益结转。";

}  // namespace data
