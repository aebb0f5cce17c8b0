#pragma once
// A copy of a SQLite ledger file whose texts are stored in another encoding, as another tool
// might have made the ledger.
#include <string>

namespace testsupport {

// Writes a new file `to` in `encoding` ("UTF-8", "UTF-16le", "UTF-16be") with the tables,
// rows and indexes of the ledger `from`, in WAL mode as volhost makes its ledgers. Raises
// std::runtime_error when SQLite refuses.
void CopyLedgerInEncoding(const std::string& from, const std::string& to,
                          const std::string& encoding);

// The encoding that a ledger file stores its texts in ("UTF-16le").
std::string LedgerEncoding(const std::string& path);

}  // namespace testsupport
