#include "ledger/Parameters.h"

#include "data/Names.h"
#include "host/Errors.h"
#include "host/Transaction.h"
#include "ledger/HostTables.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"

namespace ledger {

namespace {

// Runs a read of the parameters; on a ledger without their table (one that another tool made)
// it says so and what makes it, rather than the engine's "no such table". Where a failed
// statement has ended the transaction, the probe could not tell, and the failure stands.
template <typename Read>
auto ReadingParameters(host::Gateway& gateway, Read&& read) {
  try {
    return read();
  } catch (const host::DbError&) {
    if (gateway.inTransaction() && gateway.failureEndsTransaction()) throw;
    if (HasHostTable(gateway, HostTable::Parameters)) throw;
    throw host::HostError(
        "The ledger has no table HOSTPARAM, where volhost keeps the system parameters (a ledger "
        "made by another tool). Setting the open year and period makes it, e.g. volhost params "
        "--db FILE 7:CFA002=2004 7:CFA003=12");
  }
}

}  // namespace

std::vector<Parameter> ReadParameters(host::Gateway& gateway) {
  return ReadingParameters(gateway, [&] {
    std::vector<Parameter> parameters;
    Rows rows(gateway.query(sql::kSelectParameters));
    while (rows.Next())
      parameters.push_back(
          {static_cast<int>(rows.Integer("PNODE")), rows.Text("PKEY"), rows.Text("PVALUE")});
    return parameters;
  });
}

std::optional<std::string> ReadParameter(host::Gateway& gateway, int node, const std::string& key) {
  return ReadingParameters(gateway, [&]() -> std::optional<std::string> {
    Rows rows(gateway.query(sql::kSelectParameter, {node, key}));
    if (!rows.Next()) return std::nullopt;
    return rows.Text("PVALUE");
  });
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
