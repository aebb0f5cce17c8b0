#include "generation/WorkTable.h"

#include <exception>

#include "data/Statements.h"
#include "host/Connection.h"
#include "host/Transaction.h"

namespace volda28 {

std::string CreateWorkTable(host::TurDECoder& decoder) {
  try {
    // Its failure is answered: where it would end the open transaction, in a savepoint.
    host::Attempt(decoder.Connection().gateway(), [&] {
      decoder.ExecuteSQL(data::kDropWorkTableIfExists);
      decoder.ExecuteSQL(data::kCreateWorkTable);
    });
    return {};
  } catch (const std::exception& error) {
    return error.what();
  }
}

void DropWorkTable(host::TurDECoder& decoder) { decoder.ExecuteSQL(data::kDropWorkTable); }

}  // namespace volda28
