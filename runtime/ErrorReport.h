#pragma once
// An error as the host shows it to a user: a Chinese headline that says what failed and what
// to do, and the engine's own text as the details.
#include <exception>
#include <string>

#include "host/Export.h"

namespace runtime {

struct ErrorReport {
  std::string headline;
  std::string detail;
};

VOLHOST_API ErrorReport DescribeError(const std::exception& error);

// The line that standard error gets for an error: "volhost: error: <the engine's text>".
VOLHOST_API std::string ErrorLine(const ErrorReport& report);

}  // namespace runtime
