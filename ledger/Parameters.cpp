#include "ledger/Parameters.h"

#include "data/Names.h"
#include "host/Transaction.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"

namespace ledger {

std::vector<Parameter> ReadParameters(host::Gateway& gateway) {
  std::vector<Parameter> parameters;
  Rows rows(gateway.query(sql::kSelectParameters));
  while (rows.Next())
    parameters.push_back(
        {static_cast<int>(rows.Integer("PNODE")), rows.Text("PKEY"), rows.Text("PVALUE")});
  return parameters;
}

std::optional<std::string> ReadParameter(host::Gateway& gateway, int node, const std::string& key) {
  Rows rows(gateway.query(sql::kSelectParameter, {node, key}));
  if (!rows.Next()) return std::nullopt;
  return rows.Text("PVALUE");
}

void WriteParameters(host::Gateway& gateway, const std::vector<Parameter>& parameters) {
  // Within the caller's transaction, when there is one (closing a period moves the open one).
  std::optional<host::Transaction> transaction;
  if (!gateway.inTransaction()) transaction.emplace(gateway);
  for (const Parameter& p : parameters) {
    if (ReadParameter(gateway, p.node, p.key))
      gateway.execute(sql::kUpdateParameter, {p.value, p.node, p.key});
    else
      gateway.execute(sql::kInsertParameter, {p.node, p.key, p.value});
  }
  if (transaction) transaction->Commit();
}

bool CalendarPeriods(host::Gateway& gateway) {
  return ReadParameter(gateway, data::kNodeLedger, data::kCalendarPeriods).value_or("") == "T";
}

}  // namespace ledger
