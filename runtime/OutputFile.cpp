#include "runtime/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

#include "host/Errors.h"

namespace runtime {

namespace {

namespace fs = std::filesystem;

// The files beside a SQLite ledger that hold part of it.
constexpr const char* kCompanions[] = {"", "-wal", "-shm", "-journal"};

std::mutex keptMutex;
std::vector<std::string>& Kept() {
  static std::vector<std::string> files;
  return files;
}

// The absolute path with every symbolic link followed, a dangling last one too, so that two
// names of one file compare equal even where the file does not exist yet.
fs::path Resolved(const std::string& path) {
  std::error_code error;
  fs::path resolved = fs::absolute(path, error);
  if (error) resolved = path;
  for (int hops = 0; hops < 40 && fs::is_symlink(resolved, error); ++hops) {
    const fs::path target = fs::read_symlink(resolved, error);
    if (error) break;
    resolved = target.is_absolute() ? target : resolved.parent_path() / target;
  }
  const fs::path canonical = fs::weakly_canonical(resolved, error);
  return error ? resolved.lexically_normal() : canonical;
}

// The names under which a ledger's files may be reached: as SQLite names its journal files
// after the path it was given or after the file the path leads to, both.
std::vector<fs::path> LedgerBases(const std::string& ledger) {
  std::error_code error;
  fs::path given = fs::absolute(ledger, error);
  if (error) given = ledger;
  return {Resolved(ledger), given.lexically_normal()};
}

bool SameFile(const struct stat& a, const fs::path& path) {
  struct stat b {};
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string RandomTail() {
  static std::mt19937_64 generator{std::random_device{}()};
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  static const char* hex = "0123456789abcdef";
  std::string tail;
  for (std::uint64_t bits = generator(), i = 0; i < 12; ++i, bits >>= 4) tail += hex[bits & 15];
  return tail;
}

[[noreturn]] void CannotWrite(const std::string& what, const std::string& output,
                              const std::string& why) {
  throw host::HostError("Cannot write " + what + " " + output + ": " + why);
}

// A new empty file beside `target`, readable as a new file there would be, or with the
// permissions of the file it replaces.
std::string MakeTemporary(const fs::path& target, const std::string& what,
                          const std::string& output) {
  std::string name = target.filename().string().substr(0, 100);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary =
        (target.parent_path() / ("." + name + "." + RandomTail() + ".tmp")).string();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      CannotWrite(what, output, std::strerror(errno));
    }
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) (void)::fchmod(fd, existing.st_mode & 07777);
    ::close(fd);
    return temporary;
  }
  CannotWrite(what, output, "no free temporary name beside it");
}

void SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

void KeepFromOutput(const std::string& ledgerFile) {
  if (ledgerFile.empty() || ledgerFile == ":memory:") return;
  std::lock_guard lock(keptMutex);
  Kept().push_back(ledgerFile);
}

void RefuseLedgerAsOutput(const std::string& output, const std::vector<std::string>& ledgerFiles) {
  const fs::path resolved = Resolved(output);
  struct stat file {};
  const bool exists = ::stat(resolved.c_str(), &file) == 0;
  for (const std::string& ledger : ledgerFiles) {
    for (const fs::path& base : LedgerBases(ledger)) {
      for (const std::string companion : kCompanions) {
        const fs::path name = base.string() + companion;
        if (resolved != name && !(exists && SameFile(file, name))) continue;
        if (companion.empty())
          throw host::HostError(output + " is the ledger " + ledger +
                                " itself: give the output another name");
        throw host::HostError(output + " is the " + companion.substr(1) + " file of the ledger " +
                              ledger + ": give the output another name");
      }
    }
  }
}

void WriteOutputFile(const std::string& output, const std::string& what,
                     const std::function<void(const std::string& temporary)>& write) {
  if (output.empty()) throw host::HostError("No file name for " + what);
  std::vector<std::string> kept;
  {
    std::lock_guard lock(keptMutex);
    kept = Kept();
  }
  RefuseLedgerAsOutput(output, kept);
  const fs::path target = Resolved(output);
  std::error_code error;
  if (fs::is_directory(target, error)) CannotWrite(what, output, "it is a folder");

  const std::string temporary = MakeTemporary(target, what, output);
  struct Remove {
    const std::string& path;
    bool keep = false;
    ~Remove() {
      if (!keep) ::unlink(path.c_str());
    }
  } remove{temporary};
  write(temporary);
  // On disk before it takes the old file's place.
  SyncFile(temporary);
  if (::rename(temporary.c_str(), target.c_str()) != 0)
    CannotWrite(what, output, std::strerror(errno));
  remove.keep = true;
  SyncFile(target.parent_path().string());
}

}  // namespace runtime
