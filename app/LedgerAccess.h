#pragma once
// Opening and creating the ledger that the command line names: a SQLite file, or a database
// reached through ODBC. The password of an ODBC connection comes from the connection string,
// from the environment variable VOLHOST_ODBC_PASSWORD or from the first line of the
// --odbc-password-file; it reaches the driver only in the connect call and never a message.
#include <memory>
#include <string>

#include "CommandLine.h"
#include "host/Gateway.h"

namespace volhost {

// The environment variable that may hold the ODBC password.
inline constexpr const char* kOdbcPasswordVariable = "VOLHOST_ODBC_PASSWORD";

// The ledger as messages name it: the file, or the connection string with its password masked.
std::string DescribeLedger(const LedgerLocation& ledger);

// Whether a command only reads the ledger or may change it.
enum class Access { ReadOnly, ReadWrite };

// A connection to the ledger. A reading connection leaves the file byte for byte as it was; a
// writing one is refused at once, before any work, when the ledger cannot be written.
std::unique_ptr<host::Gateway> OpenLedger(const LedgerLocation& ledger, Access access);

// Creates the ledger's tables (and a demo company), in the database's own dialect.
void CreateLedger(const LedgerLocation& ledger, bool demo, bool force);

}  // namespace volhost
