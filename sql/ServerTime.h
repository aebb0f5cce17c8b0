#pragma once
// SQL Server's current time as convert(varchar, getdate(), 121) writes it, for SQLite:
// vnow121() gives the local time as "YYYY-MM-DD hh:mm:ss.mmm". The working table's bookkeeping
// columns default to it, so it runs for every working line.
struct sqlite3;

namespace sqldb {

// Registers vnow121 on a connection. Raises host::DbError when SQLite refuses.
void RegisterServerTime(sqlite3* db);

}  // namespace sqldb
