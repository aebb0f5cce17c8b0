/*
 * Prints the parameters as a table of two columns in the reader's language. It goes over the list
 * twice: once to find the widest setting, then to write the rows at that width.
 */
#include "ParameterList.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "KnownNames.h"
#include "runtime/ListingLanguage.h"
#include "runtime/TableText.h"

namespace volhost {

namespace {

std::string Setting(const ledger::Parameter& p) {
  return std::to_string(p.node) + ":" + p.key + "=" + p.value;
}

// Node and key must both match, as the same key may stand under another node.
std::string Meaning(const ledger::Parameter& p) {
  for (const KnownParameter& known : KnownParameters())
    if (known.node == p.node && p.key == known.key)
      return runtime::Say(known.chineseMeaning, known.meaning);
  return runtime::Say("volhost 与 VOLDA28 均不读取", "read by neither volhost nor VOLDA28");
}

}  // namespace

void PrintParameterList(const std::vector<ledger::Parameter>& parameters, std::ostream& out) {
  const std::string heading = runtime::Say("参数=值", "PARAMETER=VALUE");
  std::size_t width = runtime::Columns(heading);
  // Starting from the heading keeps it from overflowing when all settings are shorter.
  // PARAMETER=VALUE takes 15 columns, so the first column is then 17 wide with the gap.
  for (const auto& p : parameters) width = std::max(width, runtime::Columns(Setting(p)));
  width += 2;
  runtime::TableText table(out);
  table.Left(heading, width);
  table.Append(runtime::Say("说明\n", "MEANING\n"));
  for (const auto& p : parameters) {
    table.Left(Setting(p), width);
    table.Append(Meaning(p));
    table.Append("\n");
  }
  table.Flush();
}

}  // namespace volhost
