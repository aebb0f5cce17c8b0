#pragma once
// A number with a fixed count of decimals, as the voucher printout writes its amounts.
#include <cstddef>
#include <string_view>

#include "host/Export.h"

namespace runtime {

// `value` with exactly `decimals` decimals, rounded like money (host::FourOutFiveIn) and
// written as std::to_chars writes the rounded double; never "-0.00".
class VOLHOST_API FixedText {
 public:
  FixedText(double value, int decimals);
  std::string_view view() const { return {begin_, size_}; }

 private:
  char text_[400];  // the fixed form of the largest double
  const char* begin_;
  std::size_t size_;
};

}  // namespace runtime
