/*
 * Converts a database value to text, a real or an integer by testing which type the variant holds.
 * A value that matches none of the tests, such as NULL, falls through to empty text or 0. Text is
 * parsed as a whole, and text that is no number raises HostError naming the field.
 */
#include "host/FieldValue.h"

#include <charconv>
#include <cmath>

#include "host/Errors.h"
#include "host/Helpers.h"

namespace host {

namespace {

// Bytes outside A to Z pass unchanged, so accented letters must match exactly.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

double TextToFloat(const std::string& text, std::string_view field) {
  std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return 0;  // blank text reads as 0, as an empty number
  std::size_t end = text.find_last_not_of(' ') + 1;
  const char* first = text.data() + begin;
  // from_chars takes a minus sign but no plus, so the plus is skipped by hand.
  if (*first == '+') ++first;
  double value = 0;
  auto r = std::from_chars(first, text.data() + end, value);
  // Parsing must reach the last character that is not a space: " 12.5 " gives 12.5, while "12x"
  // stops at the x and raises, as does a number out of range.
  if (r.ec != std::errc() || r.ptr != text.data() + end)
    throw HostError("'" + text + "' is not a valid number (field " + std::string(field) + ")");
  return value;
}

}  // namespace

bool SameFieldName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

std::string ValueText(const DbValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  std::string out;
  AppendNumberText(out, value);
  return out;
}

void AppendNumberText(std::string& out, const DbValue& value) {
  // Room for the fixed form of the largest double.
  char buffer[400];
  // Stays at the start of the buffer unless value is a number, so NULL, and a text as well,
  // appends nothing.
  char* end = buffer;
  if (const auto* whole = std::get_if<std::int64_t>(&value))
    end = std::to_chars(buffer, buffer + sizeof buffer, *whole).ptr;
  else if (const auto* real = std::get_if<double>(&value))
    end = std::to_chars(buffer, buffer + sizeof buffer, *real, std::chars_format::fixed).ptr;
  out.append(buffer, end);
}

double ValueAsFloat(const DbValue& value, std::string_view field) {
  if (auto* d = std::get_if<double>(&value)) return *d;
  if (auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
  if (auto* s = std::get_if<std::string>(&value)) return TextToFloat(*s, field);
  return 0;
}

int ValueAsInteger(const DbValue& value, std::string_view field) {
  if (auto* i = std::get_if<std::int64_t>(&value)) return static_cast<int>(*i);
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (auto* d = std::get_if<double>(&value)) return static_cast<int>(std::llround(*d));
  if (auto* s = std::get_if<std::string>(&value)) {
    int out = 0;
    if (s->find_first_not_of(' ') == std::string::npos) return 0;
    if (!TryParseInt(*s, out))
      throw HostError("'" + *s + "' is not a valid integer value (field " + std::string(field) +
                      ")");
    return out;
  }
  return 0;
}

}  // namespace host
