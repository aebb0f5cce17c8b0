#pragma once
// Values that travel between the plug-in and the host: parameter rows, text lists, statements.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "host/Decimal.h"

namespace host {

// One value of a parameter row. An empty std::string is an empty text, never NULL; money and
// quantities travel as exact decimals.
using ParamValue = std::variant<std::string, int, double, Decimal>;

// Values bound by position to the ":NAME" placeholders of a statement.
using ParamRow = std::vector<ParamValue>;

using TextList = std::vector<std::string>;

// A statement text with the values bound to its placeholders, in order of appearance.
// Values from outside never enter the text itself.
struct SqlStatement {
  std::string text;
  ParamRow params;

  SqlStatement() = default;
  SqlStatement(std::string t) : text(std::move(t)) {}  // NOLINT: a bare text is a statement
  SqlStatement(const char* t) : text(t) {}             // NOLINT
  SqlStatement(std::string t, ParamRow p) : text(std::move(t)), params(std::move(p)) {}

  // Appends text (with no values of its own), as when a clause is added to a SELECT.
  SqlStatement& operator+=(const std::string& more) {
    text += more;
    return *this;
  }
};

inline SqlStatement operator+(SqlStatement s, const std::string& more) {
  s += more;
  return s;
}

}  // namespace host
