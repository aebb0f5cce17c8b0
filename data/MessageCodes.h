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

// Argument texts.
inline constexpr const char* kArgTransferMonth = "会计年月设置 ";
inline constexpr const char* kArgDateBeforeClosed = "凭证日期不可小于结账年月!";

// The warning of page two when the open period holds an unposted voucher (lbl02).
inline constexpr const char* kTextUnpostedInPeriod = "本期有未记账凭证，无法做损益结转。";

}  // namespace data
