// The functions that the T-SQL layer's translations call, the exact sums (vsum, vsum_diff) and
// SQL Server's current time (vnow121), as a SQLite loadable extension, for the SQLite
// connections that the host does not open itself: the SQLite ODBC driver loads it when the
// connection string says "LoadExt=<folder>/libvolsum.so". Built into its own module, not the
// host library.
//
// The functions' code is the embedded backend's own, compiled here against the API table that
// the loading SQLite hands over (sqlite3ext.h turns every sqlite3_* call into a call through
// it), so the functions land in the driver's SQLite even when it carries a copy of its own.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <exception>

#include "sql/ExactSum.cpp"    // NOLINT(bugprone-suspicious-include)
#include "sql/ServerTime.cpp"  // NOLINT(bugprone-suspicious-include)

// SQLite finds this entry by the file name: libvolsum.so -> sqlite3_volsum_init.
extern "C" __attribute__((visibility("default"))) int sqlite3_volsum_init(
    sqlite3* db, char** error, const sqlite3_api_routines* api) {
  SQLITE_EXTENSION_INIT2(api);
  try {
    sqldb::RegisterExactSum(db);
    sqldb::RegisterServerTime(db);
    return SQLITE_OK;
  } catch (const std::exception& failure) {
    if (error) *error = sqlite3_mprintf("%s", failure.what());
    return SQLITE_ERROR;
  }
}
