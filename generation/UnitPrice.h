#pragma once
// The unit price of a line: its amount divided by its quantity, rounded to the price decimals
// (CAA011) however many they are. The amount is exact money; the quantity is what a Float
// column holds, taken at its shortest decimal text (398.33333, not 398.33332999999999).
#include "host/Decimal.h"

namespace volda28 {

// `amount` / `quantity` rounded half away from zero to `decimals` places (fewer than 0 count as
// 0), as the nearest double; 0 when the quantity is zero. The quotient is worked out exactly,
// so 2.01 / 2 gives 1.01 at two places, not the 1.00 that the binary 1.005 would round to.
// Raises HostError when the price does not fit a double.
double UnitPrice(host::Decimal amount, double quantity, int decimals);

}  // namespace volda28
