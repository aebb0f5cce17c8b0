#pragma once
// SQLite's own allocations served from blocks kept by each thread. SQLite, built here without
// its lookaside cache, gets and frees some twenty buffers for every statement it runs; taken
// from the C library's heap, beside the host's many long-lived small blocks, those cost far more
// than their work (glibc keeps only seven free blocks of a size at hand, then sorts the rest
// back into its bins). A freed block of up to 2 KiB goes to a list of its size in the thread
// that freed it and serves the next request of that size there; larger ones come from the heap
// and go back to it. A thread's blocks are given back when it ends.
#include "host/Export.h"

namespace sqldb {

// Installs the allocator for the whole process: before SQLite has started (the first
// connection), else nothing. Returns whether SQLite took it. The first connection of the
// gateway calls it; a program that opens SQLite otherwise first calls it itself.
VOLHOST_API bool UseSqliteMemory();

}  // namespace sqldb
