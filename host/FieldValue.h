#pragma once
// How a value of a result reads as a field of a form: as a text, a real or a whole number, and
// how a field is found by its name. A dataset's fields and anything that reads a cursor
// directly read values through these, so both give the same.
#include <string>
#include <string_view>

#include "host/Export.h"
#include "host/Gateway.h"

namespace host {

// Field names compare without regard to ASCII case, whatever the locale.
VOLHOST_API bool SameFieldName(const std::string& a, const std::string& b);

// A value of a result as a field shows it: a text as it is, a whole number in digits, a real
// in its shortest fixed form (no needless zeros), NULL as the empty text.
VOLHOST_API std::string ValueText(const DbValue& value);
// The text of a number (a whole number or a real) appended to `out`; nothing for NULL.
VOLHOST_API void AppendNumberText(std::string& out, const DbValue& value);
// ValueText without a copy of a text: a view of the value's own text, or of `scratch`, where
// the text of a number is written. Valid while both are.
inline std::string_view ValueTextView(const DbValue& value, std::string& scratch) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  scratch.clear();
  AppendNumberText(scratch, value);
  return scratch;
}

// NULL and a blank text read as 0; a text that is not a number raises HostError, which names
// `field`.
VOLHOST_API double ValueAsFloat(const DbValue& value, std::string_view field);
// As ValueAsFloat; reals are rounded to the nearest whole number.
VOLHOST_API int ValueAsInteger(const DbValue& value, std::string_view field);

}  // namespace host
