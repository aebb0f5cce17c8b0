#pragma once
// A query whose rows a thread of its own reads, on a second connection that only reads, while
// the caller goes on writing on its own connection and takes the rows as they come.
#include <memory>
#include <string>

#include "host/Export.h"
#include "host/Gateway.h"
#include "host/Values.h"

namespace host {

class TADOConnection;

// The rows of `sql`, read ahead on gateway.openReader() when the gateway is in a transaction
// and has a reader to offer; otherwise gateway.query() itself, read as it is taken. The
// transaction's write lock keeps others from committing meanwhile, so that the reader reads
// what the transaction started from: only for tables the transaction has not written.
// A failure of the reading thread is raised by the cursor where the rows would have come.
VOLHOST_API std::unique_ptr<Cursor> QueryReadingAhead(Gateway& gateway, const std::string& sql,
                                                      const ParamRow& params = {});

// The rows of `sql`, every one read ahead at once on gateway.openReader(), without waiting for
// them to be taken, and held packed (host/PackedRows.h) until they are: for a caller that does
// other work on its own connection first and takes them afterwards. The first next() waits for
// the last row, or raises the reading's failure. nullptr when the gateway is not in a
// transaction or offers no reader: the caller reads as it would without this. With
// `mostBytes`, a reading whose rows come to take more than that stops and lets them go: see
// HeldWhole.
VOLHOST_API std::unique_ptr<Cursor> ReadAllAhead(Gateway& gateway, const std::string& sql,
                                                 const ParamRow& params = {},
                                                 std::size_t mostBytes = 0);

// Waits for a reading of ReadAllAhead to end; false when it stopped at its bound, and its rows
// are then to be read some other way (taking them raises an error). True for any other cursor.
VOLHOST_API bool HeldWhole(const Cursor& cursor);

// Whether the reading of a cursor read ahead has ended, with its last row or a failure, so that
// taking its rows waits for nothing; true for any other cursor.
VOLHOST_API bool ReadToTheEnd(const Cursor& cursor);

// A reading begun before its query was asked for, which the connection keeps until then.
struct EarlyRead {
  SqlStatement select;
  std::string mark;  // the gateway's ledgerMark() before the reader was opened
  std::unique_ptr<Cursor> rows;
};

// Starts reading `select` ahead at once, on a reader of the connection's gateway: for a run
// that knows a query it will ask for once its transaction has begun, before it has done what
// comes first (made its form, run its checks), so that its rows are read meanwhile. Nothing
// is started when the gateway offers no reader or cannot mark what it reads; a reading begun
// before is stopped.
VOLHOST_API void StartReadingAhead(TADOConnection& connection, const SqlStatement& select);

// QueryReadingAhead on the connection's gateway. The rows that StartReadingAhead began to read
// are taken when they are of the same text with the same values and the ledger is still what
// that reader read: the transaction open, nothing committed by another connection and nothing
// written on this one since it began. Otherwise that reading is stopped and the query read
// anew.
VOLHOST_API std::unique_ptr<Cursor> QueryReadingAhead(TADOConnection& connection,
                                                      const SqlStatement& select);

}  // namespace host
