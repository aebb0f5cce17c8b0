#include "sql/SqliteMemory.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace sqldb {

namespace {

// Before each block: its usable size. Sixteen bytes keep the alignment malloc gives.
constexpr std::size_t kHeader = 16;
// Sizes of the kept blocks: multiples of kStep up to kLargest.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 32;
constexpr std::size_t kLargest = kStep * kClasses;

// A thread's free blocks by size class, a list through their first bytes. Trivially
// destructible, so that it may still be asked for while the thread ends.
struct FreeLists {
  void* head[kClasses];
  bool ended;  // the thread's blocks were given back: the heap serves it from now on
};
thread_local FreeLists lists;

// Gives the thread's blocks back when it ends.
struct Reaper {
  ~Reaper() {
    lists.ended = true;
    for (void*& head : lists.head)
      while (head) {
        void* next;
        std::memcpy(&next, head, sizeof next);
        std::free(static_cast<unsigned char*>(head) - kHeader);
        head = next;
      }
  }
};
thread_local Reaper reaper;

std::size_t& UsableSize(void* block) {
  return *reinterpret_cast<std::size_t*>(static_cast<unsigned char*>(block) - kHeader);
}

std::size_t Rounded(std::size_t bytes) {
  return bytes <= kLargest ? (bytes + kStep - 1) / kStep * kStep : (bytes + 7) / 8 * 8;
}

void* FromHeap(std::size_t usable) {
  auto* raw = static_cast<unsigned char*>(std::malloc(usable + kHeader));
  if (!raw) return nullptr;
  void* block = raw + kHeader;
  UsableSize(block) = usable;
  return block;
}

void* Allocate(int bytes) {
  const std::size_t usable = Rounded(bytes > 0 ? static_cast<std::size_t>(bytes) : 1);
  if (usable <= kLargest && !lists.ended) {
    void*& head = lists.head[usable / kStep - 1];
    if (head) {
      void* block = head;
      std::memcpy(&head, block, sizeof head);
      return block;
    }
  }
  return FromHeap(usable);
}

void Free(void* block) {
  const std::size_t usable = UsableSize(block);
  if (usable <= kLargest && !lists.ended) {
    (void)&reaper;  // so that the thread gives its blocks back when it ends
    void*& head = lists.head[usable / kStep - 1];
    std::memcpy(block, &head, sizeof head);
    head = block;
    return;
  }
  std::free(static_cast<unsigned char*>(block) - kHeader);
}

void* Reallocate(void* block, int bytes) {
  const std::size_t usable = UsableSize(block);
  if (bytes > 0 && static_cast<std::size_t>(bytes) <= usable) return block;
  void* larger = Allocate(bytes);
  if (!larger) return nullptr;
  std::memcpy(larger, block, usable);
  Free(block);
  return larger;
}

int Size(void* block) { return static_cast<int>(UsableSize(block)); }
int Roundup(int bytes) { return static_cast<int>(Rounded(static_cast<std::size_t>(bytes))); }
int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

}  // namespace

bool UseSqliteMemory() {
  static const sqlite3_mem_methods methods = {Allocate, Free, Reallocate, Size,
                                              Roundup,  Init, Shutdown,   nullptr};
  return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}

}  // namespace sqldb
