#pragma once
// ODBC connection strings ("DRIVER={...};SERVER=...;UID=sa;PWD={...}") as volhost handles them:
// a password is shown only masked, and one given apart from the text joins it only for the
// connect call itself.
#include <optional>
#include <string>

#include "host/Export.h"

namespace sqldb {

// The text with the value of every password attribute (PWD, PASSWORD) replaced by "***",
// up to the next ';'. An attribute whose value does not end (an open brace) is masked to the
// end of the text. A driver's message ("... PWD=x ...") is masked the same way.
VOLHOST_API std::string MaskPasswords(const std::string& connectionString);

// Whether the text has a password attribute.
VOLHOST_API bool HasPassword(const std::string& connectionString);

// A bare name without '=' is a data source name: "ledger" reads as "DSN=ledger".
VOLHOST_API std::string NormalizeConnectionString(const std::string& text);

// The text with PWD set to `password`, braced so that ';' and '}' in it stay part of it.
VOLHOST_API std::string WithPassword(const std::string& connectionString,
                                     const std::string& password);

// Whether the text has the attribute `key` (compared without regard to case).
VOLHOST_API bool HasAttribute(const std::string& connectionString, const std::string& key);

// The value of the attribute `key`, without its braces; nullopt when the text has none.
VOLHOST_API std::optional<std::string> AttributeValue(const std::string& connectionString,
                                                      const std::string& key);

// The text with `key`=`value` appended; the value is braced when it holds ';' or braces.
VOLHOST_API std::string WithAttribute(const std::string& connectionString, const std::string& key,
                                      const std::string& value);

}  // namespace sqldb
