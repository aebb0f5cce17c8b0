/*
 * Puts a SQLite VFS in front of the default one and refuses growth beyond a set number of bytes.
 * Register fills the two tables through which SQLite calls the functions here; Open then pairs
 * each file with the default VFS's own file object, and later calls are forwarded to that. Write
 * and Truncate first ask Grow, which keeps one budget for all files opened this way. Register has
 * to run before a database is opened under kName.
 */
#include "FullDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace reliability {

namespace {

// Negative means no limit. The counters are atomic because connections on different threads share
// them.
std::atomic<std::int64_t> allowed{-1};
std::atomic<std::int64_t> grown{0};
std::atomic<int> refused{0};

sqlite3_vfs* real = nullptr;
sqlite3_vfs vfs{};
sqlite3_io_methods methods{};

// Our file: the real file's state follows it in the same allocation.
struct File {
  // Has to stay the first member: SQLite passes a pointer to it, and Of casts that back to the
  // whole File.
  sqlite3_file base;
  sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
sqlite3_file* Inner(sqlite3_file* file) { return Of(file)->inner(); }

// Takes room for a file to reach `end` bytes; false when the disk is full.
bool Grow(sqlite3_file* file, sqlite3_int64 end) {
  sqlite3_int64 size = 0;
  // With the size unknown the operation goes ahead, and the default VFS reports whatever is wrong.
  if (Inner(file)->pMethods->xFileSize(Inner(file), &size) != SQLITE_OK) return true;
  // Only bytes past the present end count. In a file of 4096 bytes, a write of 4096 at offset 4096
  // ends at 8192 and takes 4096; the same write at offset 0 takes nothing.
  const std::int64_t more = end > size ? end - size : 0;
  if (more == 0) return true;
  const std::int64_t limit = allowed.load();
  // With a limit of 6000, a first growth of 4096 passes, and a second is refused because 8192
  // exceeds 6000. The refused one leaves `grown` at 4096, so a smaller growth may still fit.
  if (limit >= 0 && grown.load() + more > limit) {
    ++refused;
    return false;
  }
  // Counted before the real write, and not given back when a file shrinks or is deleted.
  grown += more;
  return true;
}

int Close(sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); }
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return Inner(f)->pMethods->xRead(Inner(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (!Grow(f, offset + amount)) return SQLITE_FULL;
  return Inner(f)->pMethods->xWrite(Inner(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  // Shrinking takes no room and passes even with the budget used up; only a truncate that
  // lengthens the file can be refused.
  if (!Grow(f, size)) return SQLITE_FULL;
  return Inner(f)->pMethods->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Inner(f)->pMethods->xSync(Inner(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Inner(f)->pMethods->xFileSize(Inner(f), size);
}
int Lock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xLock(Inner(f), level); }
int Unlock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xUnlock(Inner(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
  return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
}
// Shared memory goes straight to the default VFS, so its size is not charged to the budget.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_file* inner = Of(file)->inner();
  // Cleared first, so that an open that fails before setting the methods is seen as null below.
  inner->pMethods = nullptr;
  const int rc = real->xOpen(real, name, inner, flags, outFlags);
  // SQLite closes a file whose methods are set, also after a failed open.
  file->pMethods = inner->pMethods ? &methods : nullptr;
  return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  return real->xDelete(real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return real->xAccess(real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return real->xFullPathname(real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return real->xDlOpen(real, name); }
void DlError(sqlite3_vfs*, int size, char* out) { real->xDlError(real, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return real->xDlSym(real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { real->xDlClose(real, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return real->xRandomness(real, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return real->xSleep(real, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
  return real->xGetLastError ? real->xGetLastError(real, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  // This member exists only from VFS version 2 on, which is why Register turns down an older
  // default.
  return real->xCurrentTimeInt64(real, out);
}

}  // namespace

void FullDisk::Register() {
  static std::once_flag once;
  // If the lambda throws, the flag stays unset and the next call to Register tries again.
  std::call_once(once, []() {
    real = sqlite3_vfs_find(nullptr);
    if (real == nullptr || real->iVersion < 2) throw std::runtime_error("no default SQLite VFS");
    // Version 2: shared memory for the write-ahead log, but no memory-mapped I/O, whose
    // writes would pass by xWrite.
    methods.iVersion = 2;
    methods.xClose = Close;
    methods.xRead = Read;
    methods.xWrite = Write;
    methods.xTruncate = Truncate;
    methods.xSync = Sync;
    methods.xFileSize = FileSize;
    methods.xLock = Lock;
    methods.xUnlock = Unlock;
    methods.xCheckReservedLock = CheckReservedLock;
    methods.xFileControl = FileControl;
    methods.xSectorSize = SectorSize;
    methods.xDeviceCharacteristics = DeviceCharacteristics;
    methods.xShmMap = ShmMap;
    methods.xShmLock = ShmLock;
    methods.xShmBarrier = ShmBarrier;
    methods.xShmUnmap = ShmUnmap;

    vfs.iVersion = 2;
    // SQLite allocates this many bytes for each file: the File itself, then the room inner()
    // points to. With the default VFS's size alone, its state would run past the end of the
    // allocation.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = kName;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // SQLite keeps the pointer, not a copy, so `vfs` has static storage. The 0 leaves the default
    // VFS in place.
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK)
      throw std::runtime_error("cannot register the full-disk VFS");
  });
}

void FullDisk::Allow(std::int64_t bytes) {
  // Three separate stores: a write running at the same time could be measured against the new
  // limit with the old count, so call this between runs.
  allowed = bytes;
  grown = 0;
  refused = 0;
}

std::int64_t FullDisk::Grown() { return grown.load(); }

int FullDisk::Refused() { return refused.load(); }

}  // namespace reliability
