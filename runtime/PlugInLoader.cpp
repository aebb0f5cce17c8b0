/*
 * Finds a shared library by module name, loads it and calls its entry function with a session
 * handle and a length-prefixed text. Name and text are checked before the search begins. The first
 * directory that holds the file wins, and later ones are not tried even if loading from it fails.
 */
#include "runtime/PlugInLoader.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host/Errors.h"
#include "runtime/MessageCatalog.h"
#include "runtime/Session.h"

namespace runtime {

namespace {

// Module names are plain identifiers, so a name can never point outside the search path.
bool IsModuleName(const std::string& module) {
  if (module.empty()) return false;
  for (char c : module) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string LastDlError() {
  const char* error = dlerror();
  return error ? error : "no detail";
}

}  // namespace

std::vector<std::string> PlugInSearchPath() {
  std::vector<std::string> directories;
  if (const char* path = std::getenv("VOLHOST_PLUGIN_PATH")) {
    std::string list = path;
    std::size_t start = 0;
    // Empty pieces are skipped: "a::b" gives "a" and "b". The test is <= because start ends one
    // past the size, which also lets an empty list finish after one pass.
    while (start <= list.size()) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) directories.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) directories.push_back(executable.parent_path().string());
  // Installed, the plug-ins sit beside the host's own libraries (lib/<multiarch>/volhost),
  // which volhost finds through its run path relative to itself.
  Dl_info library{};
  // The address of this very function tells dladdr which loaded file holds it, and so the folder
  // to add.
  if (dladdr(reinterpret_cast<void*>(&PlugInSearchPath), &library) != 0 && library.dli_fname) {
    const auto folder =
        std::filesystem::weakly_canonical(library.dli_fname, error).parent_path().string();
    // The host and its library may share a folder, which is then listed once.
    if (!error && std::find(directories.begin(), directories.end(), folder) == directories.end())
      directories.push_back(folder);
  }
  return directories;
}

std::vector<unsigned char> LengthPrefixedText(const std::string& text) {
  if (text.size() > 255)
    throw host::HostError("The parameter text has " + std::to_string(text.size()) +
                          " bytes; a plug-in takes at most 255");
  // The buffer has 256 bytes whatever the text: "abc" gives 3, the three letters and 252 zeros.
  // One length byte can count no further than 255, hence the limit above.
  std::vector<unsigned char> buffer(256, 0);
  buffer[0] = static_cast<unsigned char>(text.size());
  std::copy(text.begin(), text.end(), buffer.begin() + 1);
  return buffer;
}

int RunModule(const std::string& module, Session& session, const std::string& paramText) {
  if (!IsModuleName(module)) throw host::HostError("Not a module name: '" + module + "'");
  // Kept in a local so that the bytes outlive the call to start, which gets only a bare pointer.
  const std::vector<unsigned char> text = LengthPrefixedText(paramText);
  const std::string file = "lib" + module + ".so";
  const auto directories = PlugInSearchPath();
  std::string path;
  for (const auto& directory : directories) {
    const auto candidate = std::filesystem::path(directory) / file;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) {
      path = candidate.string();
      break;
    }
  }
  if (path.empty()) {
    std::string searched;
    for (const auto& directory : directories) searched += (searched.empty() ? "" : ":") + directory;
    throw host::HostError("Module " + module + " not found: no " + file + " in " +
                          (searched.empty() ? "(no directory)" : searched));
  }
  // Clears an older pending error, so that LastDlError speaks of the call that follows.
  dlerror();
  // RTLD_NOW makes an unresolved function fail here instead of in the middle of a run; RTLD_LOCAL
  // keeps the module's symbols from resolving those of libraries loaded later.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr)
    throw host::HostError("Cannot load module " + module + " from " + path + ": " + LastDlError());
  dlerror();
  void* symbol = dlsym(library, kStartPlugSymbol);
  if (symbol == nullptr) {
    // Read before dlclose, which may replace the pending error text.
    const std::string detail = LastDlError();
    dlclose(library);
    throw host::HostError(std::string("Module ") + module + " (" + path + ") has no symbol " +
                          kStartPlugSymbol + ": " + detail);
  }
  // The module's coded messages sit beside it.
  const auto catalogue = std::filesystem::path(path).parent_path() / (module + ".messages");
  std::error_code error;
  if (std::filesystem::is_regular_file(catalogue, error)) LoadMessageCatalog(catalogue.string());
  auto start = reinterpret_cast<StartPlugFunction>(symbol);
  return start(session.handle(), text.data());
}

}  // namespace runtime
