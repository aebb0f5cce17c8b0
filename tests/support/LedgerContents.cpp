/*
 * Turns the ledger tables into one text for comparing backends. Columns are sorted by upper-cased
 * name and rows by their finished text, so neither the column order nor the row order of a backend
 * shows in the result. The tables keep the order of LedgerTableNames.
 */
#include "support/LedgerContents.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "data/SchemaSqlServer.h"

namespace testsupport {

namespace {

// Integers go through double so that an integer 2 and a real 2.0 both read "2", while the text 2
// reads "'2'".
std::string Shown(const host::DbValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return "NULL";
  if (auto text = std::get_if<std::string>(&value)) return "'" + *text + "'";
  const double number = std::holds_alternative<std::int64_t>(value)
                            ? static_cast<double>(std::get<std::int64_t>(value))
                            : std::get<double>(value);
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, number).ptr);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string LedgerContents(host::Gateway& gateway) {
  std::string out;
  for (const std::string& table : data::LedgerTableNames()) {
    auto cursor = gateway.query("select * from " + table);
    // The columns in the order of their names: another backend may order them otherwise.
    std::vector<std::pair<std::string, std::size_t>> columns;
    // Each name keeps its original index, because the cursor is still read by that index after the
    // sort.
    for (std::size_t c = 0; c < cursor->fields().size(); ++c)
      columns.emplace_back(Upper(cursor->fields()[c].name), c);
    std::sort(columns.begin(), columns.end());
    std::string heading;
    for (const auto& [name, c] : columns) heading += name + " ";
    std::vector<std::string> rows;
    while (cursor->next()) {
      std::string row;
      for (const auto& [name, c] : columns) row += Shown(cursor->value(c)) + "|";
      rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    out += "[" + table + "] " + heading + "\n";
    for (const std::string& row : rows) out += row + "\n";
  }
  return out;
}

}  // namespace testsupport
