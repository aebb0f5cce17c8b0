/*
 * Turns a row of named values into the positional list that a statement's placeholders expect.
 * BindByName has Match look up each name that PlaceholderNames finds in the statement, then asks
 * the row to append its values in the resulting order. Orders found for rows with a layout are
 * kept per thread, keyed by layout address and statement text.
 */
#include "host/NamedRow.h"

#include <cctype>
#include <cstring>

#include "host/Errors.h"

namespace host {

namespace {

// The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte can be.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The order of a layout's values for one statement: order[k] is the index in the row of the
// value of the k-th placeholder.
struct Binding {
  std::string statement;
  const void* layout;
  std::vector<std::size_t> order;
};

std::vector<std::size_t> Match(const std::string& statement, const NamedRow& row) {
  const std::vector<std::string> placeholders = PlaceholderNames(statement);
  const std::size_t count = row.size();
  std::vector<std::size_t> order;
  std::vector<bool> used(count, false);
  std::string missing, unused;
  for (const std::string& name : placeholders) {
    std::size_t found = count;
    // There is no break, so of two columns with one name the last wins and the earlier is reported
    // as unused. A placeholder may repeat: with A as column 0, ":A + :A" gives the order {0, 0}.
    for (std::size_t i = 0; i < count; ++i)
      if (name == row.name(i)) found = i;
    if (found == count) {
      missing += (missing.empty() ? ":" : ", :") + name;
      continue;
    }
    used[found] = true;
    order.push_back(found);
  }
  for (std::size_t i = 0; i < count; ++i)
    if (!used[i]) unused += (unused.empty() ? "" : ", ") + std::string(row.name(i));
  if (!missing.empty() || !unused.empty()) {
    std::string message = "The values do not match the statement's placeholders:";
    if (!missing.empty()) message += " no value for " + missing + ";";
    if (!unused.empty()) message += " no placeholder for " + unused + ";";
    throw HostError(message + " " + statement.substr(0, 200));
  }
  return order;
}

}  // namespace

NamedValues& NamedValues::Add(const char* name, ParamValue value) {
  values_.emplace_back(name, std::move(value));
  return *this;
}

std::vector<std::string> PlaceholderNames(const std::string& statement) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < statement.size(); ++i) {
    const char c = statement[i];
    // A doubled quote inside a literal needs no case of its own: 'it''s' is skipped as two
    // literals side by side. An unclosed one ends the scan.
    if (c == '\'' || c == '"' || c == '[') {
      const char close = c == '[' ? ']' : c;
      i = statement.find(close, i + 1);
      if (i == std::string::npos) break;
    } else if (c == '-' && i + 1 < statement.size() && statement[i + 1] == '-') {
      i = statement.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == ':' && i + 1 < statement.size() && IsNameChar(statement[i + 1]) &&
               (i == 0 || !IsNameChar(statement[i - 1]))) {
      std::size_t end = i + 1;
      while (end < statement.size() && IsNameChar(statement[end])) ++end;
      names.push_back(statement.substr(i + 1, end - i - 1));
      // Stops on the name's last character because the loop adds one: for ":AB," at 0, end is 3
      // and the scan resumes at the comma.
      i = end - 1;
    }
  }
  return names;
}

void BindByName(const std::string& statement, const NamedRow& row, std::vector<ParamRef>& values) {
  // Statements of one layout come back for every row: match them once.
  thread_local std::vector<Binding> bindings;
  const std::vector<std::size_t>* order = nullptr;
  std::vector<std::size_t> once;
  if (row.layout() != nullptr) {
    for (const Binding& binding : bindings)
      if (binding.layout == row.layout() && binding.statement == statement) order = &binding.order;
    if (order == nullptr) {
      // Match runs before the insertion, so a mismatch throws and nothing is kept for that
      // statement.
      bindings.push_back({statement, row.layout(), Match(statement, row)});
      order = &bindings.back().order;
    }
  } else {
    once = Match(statement, row);
    order = &once;
  }
  // Cleared only after matching, so a mismatch leaves the caller's values as they were.
  values.clear();
  row.AppendValues(*order, values);
}

}  // namespace host
