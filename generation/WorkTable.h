#pragma once
// The connection's working table #TMPNDB, made once in a form's life.
#include <string>

#include "host/TurDECoder.h"

namespace volda28 {

// Drops a working table left on the connection and makes a new one. A failure is not raised:
// its message is returned (empty when the table was made), and the first working-line insert
// then fails and names it.
std::string CreateWorkTable(host::TurDECoder& decoder);

// Drops the working table.
void DropWorkTable(host::TurDECoder& decoder);

}  // namespace volda28
