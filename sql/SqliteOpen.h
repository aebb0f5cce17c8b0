#pragma once
// Opening a ledger file. A reading connection never writes a byte: no journal-mode switch, a
// WAL ledger in a folder the user may not write is read as an immutable file. A writing
// connection is refused at once when the file or its folder cannot be written, before anyone
// reads a row; it keeps the journal mode of the file.
#include <string>

#include "sql/SqliteGateway.h"

struct sqlite3;

namespace sqldb {

// The open connection; raises host::DbError naming `path` when it cannot be opened as asked.
sqlite3* OpenSqliteFile(const std::string& path, const SqliteOptions& options);

// Why volhost cannot write the ledger at `path` (the file or the folder that takes its
// journal); empty when it can. Permission bits as the operating system checks them for this
// process, so a superuser may write anything.
std::string WhyNotWritable(const std::string& path);

// A file name as a SQLite URI ("file:/a%20b/x.db"), for opening with URI parameters.
std::string SqliteFileUri(const std::string& path);

}  // namespace sqldb
