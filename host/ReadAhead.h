#pragma once
// A query whose rows a thread of its own reads, on a second connection that only reads, while
// the caller goes on writing on its own connection and takes the rows as they come.
#include <memory>
#include <string>

#include "host/Export.h"
#include "host/Gateway.h"

namespace host {

// The rows of `sql`, read ahead on gateway.openReader() when the gateway is in a transaction
// and has a reader to offer; otherwise gateway.query() itself, read as it is taken. The
// transaction's write lock keeps others from committing meanwhile, so that the reader reads
// what the transaction started from: only for tables the transaction has not written.
// A failure of the reading thread is raised by the cursor where the rows would have come.
VOLHOST_API std::unique_ptr<Cursor> QueryReadingAhead(Gateway& gateway, const std::string& sql,
                                                      const ParamRow& params = {});

}  // namespace host
