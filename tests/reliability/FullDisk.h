#pragma once
// A SQLite file system (VFS) for tests that runs full: it passes everything to the default
// file system, but once the room it was given is used up, a write that would make a file
// larger fails as a full disk makes it fail (SQLITE_FULL). Files that only change in place
// are written as usual.
#include <cstdint>

namespace reliability {

class FullDisk {
 public:
  // The name to open a ledger with (sqldb::SqliteOptions::vfs).
  static constexpr const char* kName = "volda-full-disk";

  // Registers the file system, once per process; it is not made the default.
  static void Register();
  // From now on the files opened through it may grow by `bytes` in all; a negative value
  // lifts the limit. Starts the count of Grown() and Refused() again.
  static void Allow(std::int64_t bytes);
  // Bytes the files have grown by since Allow.
  static std::int64_t Grown();
  // Writes refused since Allow.
  static int Refused();
};

}  // namespace reliability
