#include "sql/LedgerTables.h"

#include "data/Names.h"
#include "host/Errors.h"

namespace sqldb {

std::vector<MissingTable> MissingTables(host::Gateway& gateway,
                                        const std::vector<std::string>& names) {
  std::vector<MissingTable> missing;
  for (const std::string& name : names) {
    try {
      // The names are the ledger's own, never a user's text.
      gateway.query("select * from " + name + " where 1 = 0");
    } catch (const host::BusyError&) {
      throw;
    } catch (const host::DbError& error) {
      // A connection lost or a statement cancelled says nothing of the table.
      if (error.state().rfind("08", 0) == 0 || error.state() == "57014") throw;
      missing.push_back({name, error.what()});
    }
  }
  return missing;
}

const std::vector<std::string>& LedgerCoreTables() {
  static const std::vector<std::string> names = {data::kVoucherHeaders, data::kVoucherLines,
                                                 data::kAccounts,       data::kBalances,
                                                 data::kVoucherTypes,   data::kPeriods};
  return names;
}

}  // namespace sqldb
