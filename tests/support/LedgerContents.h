#pragma once
// What a ledger holds, as one text that reads the same from every backend: each ledger table's
// rows, sorted, with NULL told apart from an empty text and numbers in their shortest exact
// form whatever type the backend gives them. Equal texts mean equal ledgers.
#include <string>

#include "host/Gateway.h"

namespace testsupport {

std::string LedgerContents(host::Gateway& gateway);

}  // namespace testsupport
