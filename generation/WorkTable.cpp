#include "generation/WorkTable.h"

#include <exception>

#include "data/Statements.h"

namespace volda28 {

std::string CreateWorkTable(host::TurDECoder& decoder) {
  try {
    decoder.ExecuteSQL(data::kDropWorkTableIfExists);
    decoder.ExecuteSQL(data::kCreateWorkTable);
    return {};
  } catch (const std::exception& error) {
    return error.what();
  }
}

void DropWorkTable(host::TurDECoder& decoder) { decoder.ExecuteSQL(data::kDropWorkTable); }

}  // namespace volda28
