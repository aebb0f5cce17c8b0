#pragma once
// What the ODBC backend does for each product: which product a driver names, and the one text
// that SQL Server gets in a sounder form than the plug-in writes it.
#include <optional>
#include <string>

#include "host/Export.h"
#include "sql/OdbcErrors.h"

namespace sqldb {

// The product of a driver's SQL_DBMS_NAME: "Microsoft SQL Server" (also through FreeTDS),
// "SQLite", anything else.
VOLHOST_API OdbcProduct ProductOfDbmsName(const std::string& dbmsName);

// The drop-if-exists batch of the working table looks the table up in the current database's
// sysobjects, where SQL Server never keeps a temporary table: it would never drop one left on
// the connection, and the CREATE after it would then fail. For a local temporary table
// ("#TMPNDB") this gives the look-up in tempdb, which finds the connection's own table:
// "if object_id(N'tempdb..#TMPNDB', N'U') is not null drop table #TMPNDB". Nothing for any
// other text, which goes to the server as written.
VOLHOST_API std::optional<std::string> SqlServerDropIfExists(const std::string& tsql);

}  // namespace sqldb
