#pragma once
// Files that volhost writes besides the ledger (a voucher's PDF, a new ledger): never one of
// the ledger's own files, and never half-written. The file is written under a temporary name
// beside its target and then renamed into place, so that a failure leaves the old file whole.
#include <functional>
#include <string>
#include <vector>

#include "host/Export.h"

namespace runtime {

// Keeps the ledger file (and its -wal, -shm and -journal files) from being written as output
// for the rest of the process: every ledger a command opens is kept so.
VOLHOST_API void KeepFromOutput(const std::string& ledgerFile);

// Raises HostError when `output` is one of the ledgers' files: the file itself by any path,
// symbolic link or hard link, or its -wal, -shm or -journal file.
VOLHOST_API void RefuseLedgerAsOutput(const std::string& output,
                                      const std::vector<std::string>& ledgerFiles);

// Writes `output`: refuses it as RefuseLedgerAsOutput does for the ledgers kept from output,
// then `write` writes a temporary file beside it (its path given), which replaces `output` in
// one step. A symbolic link is followed: its target is replaced. On any failure `output` is as
// it was and the temporary file is gone. Raises HostError naming `what` ("the PDF file").
VOLHOST_API void WriteOutputFile(const std::string& output, const std::string& what,
                                 const std::function<void(const std::string& temporary)>& write);

}  // namespace runtime
