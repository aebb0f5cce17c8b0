#pragma once
// Opening and creating the ledger that the command line names: a SQLite file, or a database
// reached through ODBC. The password of an ODBC connection comes from the connection string,
// from the environment variable VOLHOST_ODBC_PASSWORD or from the first line of the
// --odbc-password-file; it reaches the driver only in the connect call and never a message.
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "host/Gateway.h"
#include "ledger/LedgerCopy.h"
#include "ledger/Parameters.h"

namespace volhost {

// The environment variable that may hold the ODBC password.
inline constexpr const char* kOdbcPasswordVariable = "VOLHOST_ODBC_PASSWORD";

// The ledger as messages name it: the file, or the connection string with its password masked.
std::string DescribeLedger(const LedgerLocation& ledger);

// Whether a command only reads the ledger or may change it.
enum class Access { ReadOnly, ReadWrite };

// A connection to the ledger. A reading connection leaves the file byte for byte as it was; a
// writing one is refused at once, before any work, when the ledger cannot be written. A
// database without the ledger's tables is refused in words that say so. The ledger's files
// are kept from being written as output (runtime/OutputFile.h).
std::unique_ptr<host::Gateway> OpenLedger(const LedgerLocation& ledger, Access access);

// Creates the ledger's tables, in the database's own dialect, and fills them with the demo
// company or the starting parameters. A ledger file is made whole beside its place and then
// takes it; `force` replaces an existing ledger, never a file of another kind.
void CreateLedger(const LedgerLocation& ledger, bool demo, bool force);

// Copies the ledger of `from` to `to`, a file or a database, and checks the copy
// (ledger/LedgerCopy.h): the target's ledger tables are made anew and filled in one
// transaction, committed only once the copy matches its source, and a file target is made
// beside its place and renamed into it. A target that holds a ledger already is refused unless
// `force`, which replaces it (a file only when it is a ledger); the ledger being copied is
// never its own target.
std::vector<ledger::TableCopy> CopyLedger(const LedgerLocation& from, const LedgerLocation& to,
                                          bool force, ledger::CopyProgress* progress);

// Today on the local clock, "YYYYMMDD".
std::string Today();

// The parameters of a new ledger without the demo company, for `today` ("YYYYMMDD") and the
// user who makes it (one that node 1 ID cannot hold gives "admin").
std::vector<ledger::Parameter> StartingParameters(const std::string& today,
                                                  const std::string& user);

}  // namespace volhost
