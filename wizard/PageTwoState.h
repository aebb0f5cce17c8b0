#pragma once
// Page two of the wizard: what its two warnings leave the user to do. A voucher type that is
// numbered by hand cannot take a generated number, and unposted vouchers of the open period
// would be left out of the balances; with either warning shown on entering the page, only the
// warnings show.
namespace volda28 {

struct PageTwoState {
  bool manualNumbering = false;   // lbl01 and img01
  bool unpostedVouchers = false;  // lbl02 and img02
  // Nothing stands in the way of a generation.
  bool Ready() const { return !manualNumbering && !unpostedVouchers; }
  // Whether the date, the voucher type, the direction option and "生成凭证" stay usable. On
  // entering the page only when it is ready. When "生成凭证" finds the type chosen since then
  // numbered by hand, they stay, so that another type can be chosen; unposted vouchers take
  // them away, as nothing on the page can post those.
  bool InputsShown(bool onGenerate) const { return Ready() || (onGenerate && !unpostedVouchers); }
};

}  // namespace volda28
