#pragma once
// What the ODBC backend does for each product: which product a driver names, the one text
// that SQL Server gets in a sounder form than the plug-in writes it, and PostgreSQL's names of
// column types.
#include <optional>
#include <string>

#include "host/Export.h"
#include "sql/OdbcErrors.h"

namespace sqldb {

// The product of a driver's SQL_DBMS_NAME: "Microsoft SQL Server" (also through FreeTDS),
// "SQLite", "PostgreSQL", anything else.
VOLHOST_API OdbcProduct ProductOfDbmsName(const std::string& dbmsName);

// A column type as PostgreSQL's format_type() gives it, in the words the write checks read:
// "character varying(10)" is "varchar(10)", "integer" "int", "double precision" "float".
// Other types come back as they are.
VOLHOST_API std::string PostgresDeclaredType(const std::string& formatted);

// Whether the connection string's DRIVER is PostgreSQL's (psqlODBC, by its file or its name).
VOLHOST_API bool NamesPostgresDriver(const std::string& connectionString);

// What the backend needs of psqlODBC, added to a connection string that does not set it: a
// failed statement's transaction is left to the backend (Protocol=7.4-0; by default the driver
// sends a savepoint before every statement of a transaction), and the driver logs nothing
// (CommLog=0, Debug=0). `fetchInParts`: results come 10000 rows at a time (UseDeclareFetch=1)
// instead of whole.
VOLHOST_API std::string WithPostgresDriverDefaults(const std::string& connectionString,
                                                   bool fetchInParts = false);

// The drop-if-exists batch of the working table looks the table up in the current database's
// sysobjects, where SQL Server never keeps a temporary table: it would never drop one left on
// the connection, and the CREATE after it would then fail. For a local temporary table
// ("#TMPNDB") this gives the look-up in tempdb, which finds the connection's own table:
// "if object_id(N'tempdb..#TMPNDB', N'U') is not null drop table #TMPNDB". Nothing for any
// other text, which goes to the server as written.
VOLHOST_API std::optional<std::string> SqlServerDropIfExists(const std::string& tsql);

}  // namespace sqldb
