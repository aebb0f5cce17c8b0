#pragma once
// Page two of the wizard: what its two warnings leave the user to do. A voucher type that is
// numbered by hand cannot take a generated number, and unposted vouchers of the open period
// would be left out of the balances; with either warning shown, only the warnings show.
namespace volda28 {

struct PageTwoState {
  bool manualNumbering = false;   // lbl01 and img01
  bool unpostedVouchers = false;  // lbl02 and img02
  // The date, the voucher type, the direction option and "生成凭证".
  bool Ready() const { return !manualNumbering && !unpostedVouchers; }
};

}  // namespace volda28
